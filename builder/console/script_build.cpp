#include "builder/console/script_build.h"

#include <errno.h>
#include <inttypes.h>
#include <stdio.h>
#include <stdlib.h>

#include <initializer_list>
#include <string>

#include "builder/console/char_source.h"
#include "builder/console/console_session.h"
#include "builder/console/console_texts.h"
#include "builder/console/file_messages.h"
#include "builder/console/interpreter.h"
#include "builder/console/progress_line.h"
#include "builder/console/reading_hints.h"
#include "builder/console/saved_file.h"
#include "builder/description/description.h"
#include "builder/description/description_checks.h"
#include "builder/description/element_schema.h"
#include "builder/description/folder_values.h"
#include "builder/package/package_builder.h"
#include "common/reporter.h"
#include "platform/code_page.h"
#include "platform/current_folder.h"
#include "platform/file_status.h"
#include "platform/folder_search.h"
#include "platform/path_parts.h"
#include "platform/program_text.h"

namespace {

// Each fault of the checks said at its line.
class FileFaults : public CheckListener {
 public:
  explicit FileFaults(FileMessages& messages) : messages_(messages) {}

  void fault(const DescriptionFault& fault) override {
    // A refused installer word names the words it may be; no other fault's node has one.
    messages_.say(fault.node ? fault.node->line : 0, fault.message, valueHint(fault.node));
  }
  void folder(const FolderProblem& problem) override {
    messages_.say(problem.line, std::string(problem.fault) + " \"" + problem.folder + "\"",
                  folderHint(problem.fault, problem.folder));
  }

 private:
  FileMessages& messages_;
};

struct Output {
  std::string folder;       // absolute; empty: beside each FILE
  std::string shown;        // as given
  std::string compression;  // empty: each FILE's own
  uint32_t threads = 0;     // blocks packed at once at most; 0: automatic
};

// Why `folder` (as folderOf gives it) can hold no file: null when it can, or
// when the system cannot tell (the build then says what it finds). Asked as
// it is, which takes every form of a root; then, for a file where a level
// should be, which refuses the separator after it, without that separator.
const char* folderProblem(const std::string& folder) {
  uint32_t attributes = platform::queryAttributes(folder.c_str());
  if (attributes != 0xFFFFFFFFu) {
    return (attributes & platform::FolderAttribute) != 0 ? nullptr : console_text::NotAFolder;
  }
  std::string level = folder;
  if (platform::isLevelSeparator(level.back())) level.pop_back();
  platform::FileStatus status = {};
  int failure = platform::queryStatus(level.c_str(), &status);
  if (failure == ENOENT) return console_text::NoSuchFolder;
  if (failure == ENOTDIR || (failure == 0 && !status.isFolder)) return console_text::NotAFolder;
  return nullptr;
}

// Why the folder the package's name `name` goes into cannot take it, said at
// `line` as the description wrote it: a scripted build makes no folder for its
// package, as -o takes no folder that is missing. False when it cannot.
bool packageFolderThere(const std::string& name, uint32_t line, FileMessages& messages,
                        const Output& output) {
  std::string path = platform::sourcePath(name);
  bool under = !output.folder.empty() && !platform::isAbsolutePath(path);
  size_t written = platform::folderOf(path).size();
  if (written == 0 && !under) return true;
  std::string folder = platform::folderOf(under ? platform::joinedPath(output.folder, path) : path);
  const char* problem = folderProblem(folder);
  if (!problem) return true;
  std::string shown = name.substr(0, written);
  if (under) shown = platform::joinedPath(output.shown, shown);
  messages.say(line, console_text::packageFolderRefused(shown, problem),
               console_text::PackageFolderNotMade);
  return false;
}

// The console's checks, all of them, and what a scripted build asks beyond
// them: its folders first, each with a back slash at its end, with
// --output-dir a relative package name, and a folder there for the package.
// Each fault said at its place; true when there is none.
bool describedWell(const Description& doc, FileMessages& messages, const Output& output) {
  FileFaults faults(messages);
  std::vector<FolderProblem> folders = folderProblems(doc, folderFault);
  for (const FolderProblem& problem : folders) faults.folder(problem);
  bool well = folders.empty();
  well = checkDescription(doc, {nullptr, false}, faults) == Checked::Correct && well;
  const ElementNode* name = doc.find(Token::InstallerName);
  if (!output.folder.empty() && name &&
      platform::isAbsolutePath(platform::sourcePath(name->value))) {
    messages.say(name->line, console_text::absoluteWithOutputDir(name->value));
    well = false;
  }
  return well && (!name || packageFolderThere(name->value, name->line, messages, output));
}

// The package as seen from where sfxbuild was started.
std::string shownPackage(const std::string& file, const std::string& shownFolder,
                         const std::string& name) {
  // An absolute name stands as it is. Otherwise the folder given with -o goes before it, or else
  // the FILE's own: sub/a.txt with the name p.exe shows as sub/p.exe. Nothing is put between those
  // two, so folderOf() has to keep its last separator.
  if (platform::isAbsolutePath(name)) return name;
  if (!shownFolder.empty()) return platform::joinedPath(shownFolder, name);
  return platform::folderOf(file) + name;
}

// As if the file said so; without an installer there is nothing to build anyway.
void overrideCompression(ConsoleSession& session, const std::string& word) {
  Description& doc = session.description;
  ElementNode* installer = Description::findNode(doc.root, Token::Installer);
  if (!installer) return;
  doc.current = installer;
  doc.setPending(Word::Compression, word.c_str());
  doc.addPending(installer);
  session.showIfRecorded();
}

// Replays the file's text as typed, then builds when it read cleanly.
bool readAndBuild(ConsoleSession& session, const std::string& path, const std::string& bytes,
                  FileMessages& messages, const Output& output, ProgressLine* progress,
                  std::string* package) {
  CharSource input;
  input.exhausted = true;  // the file's text, then the end: no typed line follows
  input.insertText(bytes.data(), bytes.size(), path.c_str());
  Interpreter console(&input, session);
  unsigned before = session.messagesShown;
  messages.reading = &console;
  console.run();
  if (console.stringOpenAtEnd) session.say(console_text::StringOpenAtEnd, path.c_str());
  messages.reading = nullptr;
  bool clean = session.messagesShown == before;
  if (!output.compression.empty()) overrideCompression(session, output.compression);
  const Description& doc = session.description;
  if (!describedWell(doc, messages, output) || !clean) return false;
  if (const ElementNode* version = doc.find(Token::Version)) {
    std::string hint = versionFillHint(version->value);
    if (!hint.empty()) messages.sayHint(version->line, hint);
  }
  PackageBuilder builder(doc, session.report);
  builder.outputFolder = output.folder;
  builder.threads = output.threads;
  if (progressWanted()) {
    builder.progress = progress;
    messages.progress = progress;
  }
  messages.building = &builder;
  bool built = builder.build();  // its messages heard as they are recorded
  messages.building = nullptr;
  messages.progress = nullptr;
  if (!built) return false;
  platform::FileStatus status = {};
  platform::queryStatus(builder.outputName.c_str(), &status);
  std::string name;
  const ElementNode* named = doc.find(Token::InstallerName);
  if (named) name = named->value;
  size_t files = builder.entries.size();
  *package = shownPackage(path, output.shown, platform::sourcePath(name));
  std::string shown = platform::utf8ToProgramText(*package);
  printf("%s: %zu file%s, %" PRIu64 " bytes\n", shown.c_str(), files, files == 1 ? "" : "s",
         status.size);
  fflush(stdout);
  return true;
}

bool buildOne(const std::string& path, const Output& output, std::string* package) {
  ProgressLine progress(stderr);  // the FILE's second without a line starts here
  // Each FILE from an empty description, with its own reporter.
  Reporter report;
  Description doc(report);
  ConsoleSession session(doc, report);
  FileMessages messages(path, session);
  std::string bytes;
  if (!readSavedFile(session, path.c_str(), bytes)) return false;
  std::string folder = platform::folderOf(path);  // where its relative paths start
  std::string home = platform::currentFolder();
  if (!folder.empty() && (home.empty() || !platform::enterFolder(folder))) {
    session.say(console_text::FolderNotEntered, folder.c_str());
    return false;
  }
  bool built = readAndBuild(session, path, bytes, messages, output, &progress, package);
  if (!folder.empty()) platform::enterFolder(home);
  return built;
}

// The folder -o names, made absolute, since each build runs in its FILE's
// folder; false, with the reason printed, when it is no folder.
bool outputFolderOf(const std::string& given, std::string* folder) {
  platform::FileStatus status = {};
  int failure = platform::queryStatus(given.c_str(), &status);
  const char* problem = failure != 0       ? console_text::NoSuchFolder
                        : !status.isFolder ? console_text::NotAFolder
                                           : nullptr;
  std::string home = platform::isAbsolutePath(given) ? std::string() : platform::currentFolder();
  if (!problem && home.empty() && !platform::isAbsolutePath(given)) {
    problem = console_text::CurrentFolderUnknown;
  }
  if (problem) {
    fprintf(stderr, "sfxbuild: %s: %s\n", platform::utf8ToProgramText(given).c_str(), problem);
    return false;
  }
  *folder = home.empty() ? given : platform::joinedPath(home, given);
  return true;
}

}  // namespace

int buildFiles(const std::vector<std::string>& files, const BuildOptions& options,
               std::vector<std::string>* packages) {
  Output output;
  output.shown = platform::programTextToUtf8(options.outputDir);
  output.compression = options.compression;
  output.threads = static_cast<uint32_t>(strtoul(options.threads.c_str(), nullptr, 10));
  if (!options.outputDir.empty() && !outputFolderOf(output.shown, &output.folder)) return 1;
  bool allBuilt = true;
  for (const std::string& file : files) {
    std::string package;
    if (buildOne(platform::programTextToUtf8(file), output, &package)) {
      if (packages) packages->push_back(package);
      continue;
    }
    fprintf(stderr, "%s: %s\n", file.c_str(), console_text::NotBuilt);
    fflush(stderr);
    allBuilt = false;
  }
  return allBuilt ? 0 : 1;
}
