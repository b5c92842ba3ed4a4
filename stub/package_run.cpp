#include "stub/package_run.h"

#include <string.h>

#include "common/format/entry_paths.h"
#include "common/format/run_command.h"
#include "common/messages.h"
#include "common/reporter.h"
#include "platform/output_file.h"
#include "platform/private_folder.h"
#include "platform/wide_text.h"
#include "stub/own_package.h"
#include "stub/run_program.h"
#include "stub/settings_reader.h"

namespace {

struct Packaged {
  const RecordList<FileEntry>& entries;
  const char* extract;
};

// An entry's path below the installer's folder, the `n` bytes at `path`.
bool packaged(void* context, const char* path, size_t n) {
  const Packaged& files = *static_cast<const Packaged*>(context);
  size_t skip = strlen(files.extract);
  for (const FileEntry& entry : files.entries) {
    if (strncmp(entry.folder, files.extract, skip) != 0) continue;
    const char* name = afterPrefix(path, entry.folder + skip);
    if (name && afterPrefix(name, entry.name) == path + n) return true;
  }
  return false;
}

}  // namespace

PackageRun::PackageRun(const RecordList<SettingRecord>& settings, const char16_t* commandLine,
                       uint32_t codePage, PlaceLookup lookup) {
  SettingsReader reader(settings);
  extractGiven_ = reader.joined(ExtractKey, &extract_);
  reader.joined(RunKey, &run_);
  readSwitches(commandLine, reader.saysYes(SwitchesKey), !run_.empty(), codePage, &request_);
  plan_ = {extract_.c_str(),
           request_.folder[0] ? request_.folder : nullptr,
           reader.saysYes(PlacesKey),
           reader.saysYes(TemporaryKey),
           codePage,
           lookup};
}

PackageRun::~PackageRun() {
  if (!privateFolder_[0]) return;
  size_t below = 0;
  while (privateFolder_[below]) ++below;
  for (const FileEntry& entry : *entries_) {
    EntryPath path;
    if (!entryPath(entry, plan_.codePage, &path)) continue;
    platform::removeOutput(path.text);
    // The levels of its folder below the private one, deepest first.
    for (size_t end = path.nameStart; end > below; --end) {
      if (path.text[end - 1] != u'\\') continue;
      path.text[end - 1] = u'\0';
      platform::removeEmptyFolder(path.text);
    }
  }
  privateFolder_[below - 1] = u'\0';
  platform::removeEmptyFolder(privateFolder_);
}

bool PackageRun::answered(platform::ConsoleScreen& console, int* code) {
  if (!request_.usage && !request_.wrong) return false;
  *code = request_.usage ? 0 : 2;
  if (request_.usage || !request_.quiet) console.writeText(UsageText);
  return true;
}

platform::ConsoleScreen& PackageRun::screen(platform::ConsoleScreen& console) {
  return request_.quiet ? quiet_ : console;
}

bool PackageRun::placeFiles(RecordList<FileEntry>& entries, const char* packageName) {
  if (!extractGiven_) return true;
  entries_ = &entries;
  Packaged files = {entries, plan_.extract};
  program_ = runProgramLength(run_.c_str(), packaged, &files);
  if (!plan_.installFolder && plan_.confined) {
    if (!platform::makePrivateFolder(privateFolder_, platform::PrivateFolderRoom) ||
        !platform::narrow(privateFolder_, plan_.codePage, temporary_, PathRoom)) {
      reporter.setError(msg::NotCreateDirectory, plan_.extract);
      return false;
    }
    plan_.installFolder = temporary_;
  }
  const char* folder = plan_.installFolder;
  return resolveFolder(plan_, folder ? folder : "", folder ? "" : plan_.extract, installFolder_) &&
         placeEntries(entries, plan_, packageName);
}

int PackageRun::finish(bool written, platform::ConsoleScreen& screen) {
  if (!written) return 1;
  if (program_ == 0) return 0;
  // A relative program is found in the folder the files went to.
  const char* run = run_.c_str();
  Text program;
  program.append(run, program_);
  char path[PathRoom];
  uint32_t code = 1;
  bool absolute = runProgramAbsolute(run, program_, plan_.places);
  if (!resolveFolder(plan_, absolute ? "" : installFolder_, program.c_str(), path) ||
      !startProgram(path, run + program_, request_.passed, installFolder_, plan_.codePage, &code)) {
    showFailure(screen);
    return 1;
  }
  return static_cast<int>(code);
}
