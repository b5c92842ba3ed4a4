#include "builder/console/script_build.h"

#include <inttypes.h>
#include <stdio.h>

#include <initializer_list>

#include "builder/console/charstream.h"
#include "builder/console/console_messages.h"
#include "builder/console/progress_line.h"
#include "builder/console/reading_hints.h"
#include "builder/console/saved_file.h"
#include "builder/console/tokenizer_cmd.h"
#include "builder/description/description_checks.h"
#include "builder/description/doc_installer.h"
#include "builder/description/element_schema.h"
#include "builder/description/folder_values.h"
#include "builder/package/package_builder.h"
#include "common/messages.h"
#include "common/msg_inf_err.h"
#include "platform/current_folder.h"
#include "platform/file_status.h"
#include "platform/path_parts.h"

namespace {

void startEmpty() {
  docInstaller = DocInstaller();
  Tokenizer::rememberedElement = Token::Comment;
}

// The line of the first element whose value is `value`; 0 when none has it.
uint32_t lineOfValue(const NodeList& nodes, const std::string& value) {
  for (size_t i = 0; i < nodes.size(); ++i) {
    const ElementNode& node = nodes[i];
    if (node.line != 0 && node.row && node.row->code != Token::Comment && node.value == value) {
      return node.line;
    }
    if (uint32_t line = lineOfValue(node.children, value)) return line;
  }
  return 0;
}

// The file block the builder is collecting, by its cursor; 0 once it is past them.
uint32_t lineOfCollectedFile() {
  const NodeList& root = docInstaller.root;
  if (docInstaller.current || docInstaller.cursor >= root.size()) return 0;
  const ElementNode& block = root[docInstaller.cursor];
  if (!block.row || block.row->code != Token::File) return 0;
  for (size_t i = 0; i < block.children.size(); ++i) {
    if (block.children[i].row && block.children[i].row->code == Token::FileName) {
      return block.children[i].line;
    }
  }
  return block.line;
}

// Takes every message of one FILE while it is read and built: none is lost to
// a later one, and each goes to standard error after the place at fault.
class FileMessages : public MessageListener {
 public:
  explicit FileMessages(const std::string& file) : file_(file) { reporter.listener = this; }
  ~FileMessages() override { reporter.listener = nullptr; }

  void heard(const char* text, const char* subject) override {
    std::string message = text;
    if (subject) message += std::string(" ") + subject;
    if (reading) {
      const std::string& name = reading->source->textName;
      if (aboutPreviousToken) {
        say(reading->previousLine, message, std::string(), name);
      } else {
        say(reading->line, message, readingHint(*reading), name);
      }
      return;
    }
    // A message of the build: each of its lines at the element that names its subject.
    std::string about = subject ? subject : "";
    size_t start = 0;
    for (;;) {
      size_t stop = message.find('\n', start);
      std::string piece = message.substr(start, stop == std::string::npos ? stop : stop - start);
      std::string named = about.substr(0, about.find('\n'));
      uint32_t line = lineOfValue(docInstaller.root, named);
      say(line ? line : lineOfCollectedFile(), piece);
      if (stop == std::string::npos) break;
      start = stop + 1;
      std::string next = message.substr(start, message.find('\n', start) - start);
      const std::string twin = std::string(msg::SameTargetAs) + " ";
      about = next.compare(0, twin.size(), twin) == 0 ? next.substr(twin.size()) : std::string();
    }
  }

  /// Prints `message` at `line` of `name` (0: no line; empty name: the FILE),
  /// then `hint` on a line of its own when there is one.
  void say(uint32_t line, const std::string& message, const std::string& hint = std::string(),
           const std::string& name = std::string()) {
    if (progress) progress->clear();
    std::string place = name.empty() ? file_ : name;
    if (line != 0) place += ":" + std::to_string(line);
    // Some texts start a line of their own on the console; here the place does.
    size_t start = message.find_first_not_of('\n');
    fprintf(stderr, "%s: %s\n", place.c_str(),
            start == std::string::npos ? "" : message.c_str() + start);
    if (!hint.empty()) fprintf(stderr, "%s: hint: %s\n", place.c_str(), hint.c_str());
    fflush(stderr);
  }

  const Tokenizer* reading = nullptr;  // while the FILE is read
  ProgressLine* progress = nullptr;    // while it is built, on a terminal

 private:
  std::string file_;
};

// What a scripted build asks beyond the console's build, each fault said at
// its place; true when there is none.
bool describedWell(FileMessages& messages, const std::string& outputFolder) {
  bool well = true;
  for (const FolderProblem& problem : folderProblems(folderFault)) {
    messages.say(problem.line, std::string(problem.fault) + " \"" + problem.folder + "\"",
                 folderHint(problem.fault, problem.folder));
    well = false;
  }
  for (auto faults : {valueFaults, requiredElementFaults, requiredValueFaults}) {
    for (const DescriptionFault& fault : faults()) {
      messages.say(fault.node ? fault.node->line : 0, fault.message);
      well = false;
    }
  }
  const ElementNode* name = DocInstaller::findNode(docInstaller.root, Token::InstallerName);
  if (!outputFolder.empty() && name && platform::isAbsolutePath(name->value)) {
    messages.say(name->line, "Package name \"" + name->value +
                                 "\" is absolute: with --output-dir it must be relative");
    well = false;
  }
  return well;
}

// The package as seen from where sfxbuild was started.
std::string shownPackage(const std::string& file, const std::string& shownFolder,
                         const std::string& name) {
  if (platform::isAbsolutePath(name)) return name;
  if (!shownFolder.empty()) return platform::joinedPath(shownFolder, name);
  return platform::folderOf(file) + name;
}

struct Output {
  std::string folder;  // absolute; empty: beside each FILE
  std::string shown;   // as given
};

// Replays the file's text as typed, then builds when it read cleanly.
bool readAndBuild(const std::string& path, const std::string& bytes, FileMessages& messages,
                  const Output& output, ProgressLine* progress) {
  charstream input;
  input.exhausted = true;  // the file's text, then the end: no typed line follows
  input.insertText(bytes.data(), bytes.size(), path.c_str());
  TokenizerCmd console(&input);
  unsigned before = messagesShown;
  messages.reading = &console;
  console.run();
  if (console.stringOpenAtEnd) report("String still open at the end of", path.c_str());
  messages.reading = nullptr;
  bool clean = messagesShown == before;
  if (!describedWell(messages, output.folder) || !clean) return false;
  PackageBuilder builder;
  builder.outputFolder = output.folder;
  if (progressWanted()) {
    builder.progress = progress;
    messages.progress = progress;
  }
  bool built = builder.build();
  messages.progress = nullptr;
  if (reporter.error) showAndCount();  // heard already
  if (!built) return false;
  platform::FileStatus status = {};
  platform::queryStatus(builder.outputName.c_str(), &status);
  std::string name;
  const ElementNode* named = DocInstaller::findNode(docInstaller.root, Token::InstallerName);
  if (named) name = named->value;
  size_t files = builder.entries.size();
  printf("%s: %zu file%s, %" PRIu64 " bytes\n", shownPackage(path, output.shown, name).c_str(),
         files, files == 1 ? "" : "s", status.size);
  fflush(stdout);
  return true;
}

bool buildOne(const std::string& path, const Output& output) {
  ProgressLine progress(stderr);  // the FILE's second without a line starts here
  startEmpty();
  FileMessages messages(path);
  std::string bytes;
  if (!readSavedFile(path.c_str(), bytes)) return false;
  std::string folder = platform::folderOf(path);  // where its relative paths start
  std::string home = platform::currentFolder();
  if (!folder.empty() && (home.empty() || !platform::enterFolder(folder))) {
    report("Folder not entered", folder.c_str());
    return false;
  }
  bool built = readAndBuild(path, bytes, messages, output, &progress);
  if (!folder.empty()) platform::enterFolder(home);
  return built;
}

// The folder -o names, made absolute, since each build runs in its FILE's
// folder; false, with the reason printed, when it is no folder.
bool outputFolderOf(const std::string& given, std::string* folder) {
  platform::FileStatus status = {};
  int failure = platform::queryStatus(given.c_str(), &status);
  const char* problem = failure != 0       ? "no such folder"
                        : !status.isFolder ? "not a folder"
                                           : nullptr;
  std::string home = platform::isAbsolutePath(given) ? std::string() : platform::currentFolder();
  if (!problem && home.empty() && !platform::isAbsolutePath(given)) {
    problem = "the current folder is unknown";
  }
  if (problem) {
    fprintf(stderr, "sfxbuild: %s: %s\n", given.c_str(), problem);
    return false;
  }
  *folder = home.empty() ? given : platform::joinedPath(home, given);
  return true;
}

}  // namespace

int buildFiles(const std::vector<std::string>& files, const std::string& outputFolder) {
  Output output;
  output.shown = outputFolder;
  if (!outputFolder.empty() && !outputFolderOf(outputFolder, &output.folder)) return 1;
  bool allBuilt = true;
  for (const std::string& file : files) {
    if (buildOne(file, output)) continue;
    fprintf(stderr, "%s: not built\n", file.c_str());
    fflush(stderr);
    allBuilt = false;
  }
  return allBuilt ? 0 : 1;
}
