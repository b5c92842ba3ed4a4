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

// The keys the run reads, in one text, each ended by its zero: a table of
// pointers would cost the stub a relocation apiece.
constexpr char Keys[] =
    "package/extract\0package/run\0package/switches\0package/places\0package/temporary";

// Whether `key` is the text at `at` in Keys, its zero included.
constexpr bool keyAt(size_t at, const char* key) {
  size_t i = 0;
  while (key[i] && Keys[at + i] == key[i]) ++i;
  return !key[i] && !Keys[at + i];
}
static_assert(keyAt(0, ExtractKey) && keyAt(16, RunKey) && keyAt(28, SwitchesKey) &&
                  keyAt(45, PlacesKey) && keyAt(60, TemporaryKey),
              "Keys spells the format's keys");

}  // namespace

PackageRun::PackageRun(Reporter& report, const RecordList<SettingRecord>& settings,
                       const char16_t* commandLine, uint32_t codePage)
    : report_(report), codePage_(codePage) {
  // The texts cut into pieces, then the flags: switches, and what does not fit
  // the stub, resolving places and extracting to a temporary folder.
  Text* texts[] = {&extract_, &run_};
  bool switches = false;
  for (const SettingRecord& record : settings) {
    int key = 0;
    for (const char* k = Keys; key < 5 && !hasKey(record, k); k += strlen(k) + 1) ++key;
    size_t n = 0;
    while (key < 2 && n < SettingValueRoom && record.value[n]) ++n;
    if (key < 2) texts[key]->append(record.value, n);
    bool yes = sameValue(record.value, YesValue);
    if (key == 2) switches = yes;
    if (key > 2 && yes) unsupported_ = record.key;
  }
  readSwitches(commandLine, switches, !run_.empty(), codePage, &request_);
}

bool PackageRun::answered(platform::ConsoleScreen& console, int* code) {
  if (!request_.usage && !request_.wrong) return false;
  *code = request_.usage ? 0 : 2;
  if (request_.usage || !request_.quiet) console.writeText(UsageText);
  return true;
}

void PackageRun::quietenIfAsked() {
  if (request_.quiet) platform::quietenSystemConsole();
}

bool PackageRun::placeFiles(RecordList<FileEntry>& entries) {
  if (unsupported_) {
    report_.setError(msg::NotSupported, unsupported_);
    return false;
  }
  if (!request_.folder[0]) return true;
  if (!moveEntries(report_, entries, extract_.c_str(), request_.folder)) return false;
  extract_.assign(request_.folder);
  return true;
}

int PackageRun::finish(bool written, platform::ConsoleScreen& screen) {
  if (!written) return 1;
  if (run_.empty()) return 0;
  // A relative program is found in the folder the files went to; what
  // follows the program's name is its arguments.
  const char* run = run_.c_str();
  size_t length = runProgramLength(run);
  Text program(runProgramAbsolute(run, length, false) ? "" : extract_.c_str());
  program.append(run, length);
  uint32_t code = 1;
  if (!startProgram(report_, program.c_str(), run + length, request_.passed, extract_.c_str(),
                    codePage_, &code)) {
    showFailure(report_, screen);
    return 1;
  }
  return static_cast<int>(code);
}
