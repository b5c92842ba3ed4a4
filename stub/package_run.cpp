#include "stub/package_run.h"

#include <string.h>

#include "common/format/run_command.h"
#include "common/messages.h"
#include "common/reporter.h"
#include "stub/own_package.h"
#include "stub/run_program.h"
#include "stub/settings_reader.h"
#include "stub/target_folders.h"

namespace {

bool hasKey(const SettingRecord& record, const char* key) {
  return strncmp(record.key, key, SettingKeyRoom) == 0;
}

}  // namespace

PackageRun::PackageRun(const RecordList<SettingRecord>& settings, const char16_t* commandLine,
                       uint32_t codePage)
    : codePage_(codePage) {
  bool switches = false;
  for (const SettingRecord& record : settings) {
    Text* text = hasKey(record, ExtractKey) ? &extract_ : hasKey(record, RunKey) ? &run_ : nullptr;
    size_t n = 0;
    while (text && n < SettingValueRoom && record.value[n]) ++n;
    if (text) text->append(record.value, n);
    if (hasKey(record, SwitchesKey)) switches = sameValue(record.value, YesValue);
    // Resolving places and extracting to a temporary folder do not fit the stub.
    if ((hasKey(record, PlacesKey) || hasKey(record, TemporaryKey)) &&
        sameValue(record.value, YesValue)) {
      unsupported_ = record.key;
    }
  }
  readSwitches(commandLine, switches, !run_.empty(), codePage, &request_);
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

bool PackageRun::placeFiles(RecordList<FileEntry>& entries) {
  if (unsupported_) {
    reporter.setError(msg::NotSupported, unsupported_);
    return false;
  }
  if (!request_.folder[0]) return true;
  if (!moveEntries(entries, extract_.c_str(), request_.folder)) return false;
  extract_.assign(request_.folder);
  return true;
}

int PackageRun::finish(bool written, platform::ConsoleScreen& screen) {
  if (!written) return 1;
  if (run_.empty()) return 0;
  // A relative program is found in the folder the files went to; what
  // follows the program's name is its arguments.
  const char* run = run_.c_str();
  size_t length = strcspn(run, " ");
  Text program(runProgramAbsolute(run, length, false) ? "" : extract_.c_str());
  program.append(run, length);
  uint32_t code = 1;
  if (!startProgram(program.c_str(), run + length, request_.passed, extract_.c_str(), codePage_,
                    &code)) {
    showFailure(screen);
    return 1;
  }
  return static_cast<int>(code);
}
