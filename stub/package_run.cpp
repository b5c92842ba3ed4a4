#include "stub/package_run.h"

#include <string.h>

#include "common/format/run_command.h"
#include "common/reporter.h"
#include "platform/temporary_folder.h"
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

// `text` with the place it starts with resolved (see resolvePlace).
bool resolveText(Reporter& report, Text* text, uint32_t codePage) {
  char folder[PathRoom];
  if (!resolvePlace(report, text->c_str(), codePage, folder)) return false;
  text->assign(folder);
  return true;
}

}  // namespace

PackageRun::PackageRun(Reporter& report, const RecordList<SettingRecord>& settings,
                       const char16_t* commandLine, uint32_t codePage)
    : report_(report), codePage_(codePage) {
  made_[0] = u'\0';
  // The texts cut into pieces, then the flags.
  Text* texts[] = {&extract_, &run_};
  bool switches = false;
  bool* flags[] = {&switches, &places_, &temporary_};
  for (const SettingRecord& record : settings) {
    int key = 0;
    for (const char* k = Keys; key < 5 && !hasKey(record, k); k += strlen(k) + 1) ++key;
    size_t n = 0;
    while (key < 2 && n < SettingValueRoom && record.value[n]) ++n;
    if (key < 2) texts[key]->append(record.value, n);
    if (key >= 2 && key < 5) *flags[key - 2] = sameValue(record.value, YesValue);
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
  // The places first, so that a folder given replaces the installer's folder
  // as it resolves.
  bool placed = !places_ || resolveText(report_, &extract_, codePage_);
  for (uint32_t i = 0; places_ && placed && i < entries.count(); ++i) {
    placed = resolvePlace(report_, entries[i].folder, codePage_, entries[i].folder);
  }
  if (!placed) return false;
  char* folder = request_.folder;
  if (temporary_ && !makeTemporaryTarget(report_, made_, codePage_, folder)) return false;
  // With a temporary folder every file goes there, so that nothing else is touched.
  if (folder[0]) {
    if (!moveEntries(report_, entries, extract_.c_str(), folder, temporary_)) return false;
    extract_.assign(folder);
  }
  // A relative program is found in the folder the files go to; one that
  // starts with a place is absolute, which its first byte tells, as the stub
  // links none of the place table. What follows the program is its arguments.
  const char* run = run_.c_str();
  size_t length = runProgramLength(run);
  arguments_ = run + length;
  if (!runProgramAbsolute(run, length, false) && !(places_ && run[0] == '%')) program_ = extract_;
  program_.append(run, length);
  return !places_ || resolveText(report_, &program_, codePage_);
}

int PackageRun::finish(bool written, platform::ConsoleScreen& screen) {
  if (!written) return 1;
  if (run_.empty()) return 0;
  uint32_t code = 1;
  platform::flushSystemConsole();
  if (!startProgram(report_, program_.c_str(), arguments_, request_.passed, extract_.c_str(),
                    codePage_, &code)) {
    showFailure(report_, screen);
    return 1;
  }
  return static_cast<int>(code);
}

PackageRun::~PackageRun() {
  if (made_[0]) platform::removeFolderTree(made_, PathRoom);
}
