// --extract: a package's files under a folder, without running the package.
#include <stdio.h>

#include <string>
#include <vector>

#include "base/utf8.h"
#include "builder/inspect/extract_paths.h"
#include "builder/inspect/inspect_commands.h"
#include "builder/inspect/inspect_texts.h"
#include "builder/inspect/package_file.h"
#include "builder/inspect/package_reader.h"
#include "builder/inspect/package_words.h"
#include "builder/inspect/shown_text.h"
#include "common/install/entry_writer.h"
#include "common/install/free_space.h"
#include "common/messages.h"
#include "common/reporter.h"
#include "platform/code_page.h"
#include "platform/disk_space.h"
#include "platform/output_file.h"
#include "platform/path_parts.h"
#include "platform/program_text.h"
#include "platform/worker_thread.h"

namespace {

// The UTF-16 form of a UTF-8 path, for the wide file calls; empty when the
// path is not UTF-8 (a folder named by bytes on Linux).
std::u16string wide(const std::string& utf8) {
  std::u16string out;
  return decodeUtf8(utf8, &out) ? out : std::u16string();
}

struct Planned {
  FileEntry entry;
  std::vector<std::string> parts;  // folders, then the file name
};

// Every entry's place under the folder, before anything is written. False,
// with the refusal printed, when one does not decode or would lead outside.
bool plan(const char* path, PackageReader& reader, std::vector<Planned>* out) {
  bool guessed = false;
  bool places = carriesPlaces(reader);
  for (uint32_t i = 0; i < reader.entryCount(); ++i) {
    Planned planned;
    std::string folder, name;
    if (!reader.entry(i, &planned.entry) || !reader.entryTexts(planned.entry, &folder, &name)) {
      fprintf(stderr, "%s: %s\n", path, inspect_text::entryNotWritable(i + 1).c_str());
      return false;
    }
    if (!guessed && reader.readAsWindows1252(planned.entry)) {
      guessed = true;
      fprintf(stderr, "%s: %s\n", path, inspect_text::NamesReadAsWindows1252);
    }
    if (!extractionParts(folder, name, &planned.parts, places)) {
      std::string refusal = inspect_text::folderLeadsOutside(shownText(folder), shownText(name));
      fprintf(stderr, "%s: %s\n", path, refusal.c_str());
      return false;
    }
    out->push_back(planned);
  }
  return true;
}

// `root` and the first `parts` of the planned place, joined by slashes.
std::string placeOf(const std::string& root, const Planned& planned, size_t parts) {
  std::string place = root;
  for (size_t i = 0; i < parts; ++i) place += "/" + planned.parts[i];
  return place;
}

// Before anything is written, as the stub does: every volume holds its files.
bool roomFor(Reporter& report, const std::string& root, const std::vector<Planned>& planned) {
  FreeSpaceCheck check(report, platform::volumeOf);
  for (const Planned& one : planned) {
    std::string folder = placeOf(root, one, one.parts.size() - 1) + "/";
    std::u16string path = wide(folder);
    if (path.empty()) continue;  // not UTF-8: its write fails with its own message
    std::string display = platform::utf8ToProgramText(folder);
    if (!check.add(path.c_str(), display.c_str(), one.entry.size)) {
      fprintf(stderr, "%s\n", report.message.c_str());
      report.error = false;
      return false;
    }
  }
  return true;
}

// --extract prints each file's path once it is written; on the way only the
// progress line, where there is one, hears of the bytes.
struct Quiet : WriteObserver {
  explicit Quiet(ProgressObserver* observer) : progress(observer) {}
  void created() override {}
  void wrote(uint32_t done) override {
    if (progress) progress->moved(done - written);
    written = done;
  }
  ProgressObserver* progress;
  uint32_t written = 0;
};

bool writeOne(Reporter& report, PackageContents& contents, const std::string& root,
              const Planned& planned, FolderLevels* levels, ProgressObserver* progress) {
  std::string target = placeOf(root, planned, planned.parts.size());
  std::u16string path = wide(target);
  size_t levelEnd = path.rfind(u'/') + 1;
  std::string display = shownText(target);
  Quiet quiet(progress);
  if (path.empty()) {
    report.setError(msg::FileNotCreate, display.c_str());
  } else if (!contents.ready(planned.entry.size)) {
    // Nothing is made for a file whose first bytes do not decode.
  } else if (!levels->make(&path[0], levelEnd)) {
    report.setError(msg::NotCreateDirectory, display.c_str());
  } else if (writeEntryFile(contents, planned.entry, path.c_str(), 0, display.c_str(), quiet)) {
    if (progress) progress->clear();
    printf("%s\n", display.c_str());
    fflush(stdout);
    if (progress) progress->fileDone();
    return true;
  }
  if (progress) progress->clear();
  fprintf(stderr, "%s\n", report.message.c_str());
  report.error = false;
  return false;
}

}  // namespace

int extractPackage(const char* path, const char* folder, ProgressObserver* progress) {
  PackageFile file;
  if (!file.openShowingWhy(path)) return 1;
  PackageReader reader(file);
  Judgement judgement = reader.judge();
  if (judgement.verdict != Verdict::Ok && judgement.verdict != Verdict::NoCheck) {
    std::string refusal =
        inspect_text::judgedUnsound(verdictName(judgement.verdict), judgement.reason);
    fprintf(stderr, "%s: %s\n", path, refusal.c_str());
    return 1;
  }
  std::vector<Planned> planned;
  if (!plan(path, reader, &planned)) return 1;
  std::string root = platform::programTextToUtf8(folder);
  uint32_t bits = platform::fileBits(wide(root).c_str());
  if (bits != platform::NoAttributes && !(bits & platform::FolderBit)) {
    fprintf(stderr, "%s: %s\n", folder, inspect_text::TargetNotAFolder);
    return 1;
  }
  Reporter report;  // the command's: each failure is printed where it stops
  if (!roomFor(report, root, planned)) return 1;
  for (const Place* place : placesUsed(reader)) {
    std::string said = inspect_text::placeExtractedInto(
        placeLine(*place), shownText(platform::joinedPath(root, place->folderName)));
    fprintf(stderr, "%s: %s\n", path, said.c_str());
  }
  FolderLevels levels;
  if (progress) {
    uint64_t total = 0;
    for (const Planned& one : planned) total += one.entry.size;
    progress->start(total, static_cast<uint32_t>(planned.size()));
  }
  PackageContents contents(report, file, reader.layout(), reader.blocks().data(),
                           platform::processorCount());
  for (const Planned& one : planned) {
    if (!writeOne(report, contents, root, one, &levels, progress)) return 1;
  }
  if (progress) progress->finish();
  return 0;
}
