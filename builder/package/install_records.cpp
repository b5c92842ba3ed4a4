/*
 * Carries the installer's words into the package in three independent ways. The folder, the
 * command line and the flags become key and value records; the program to run is looked for among
 * the entries; and the stub is taken as embedded or rebuilt for other rights. The last two report
 * a failure through the reporter and return false.
 */
#include "builder/package/install_records.h"

#include <string.h>

#include <string>

#include "builder/package/package_builder.h"
#include "builder/pe/manifest_rights.h"
#include "common/ascii_case.h"
#include "common/format/run_command.h"
#include "common/messages.h"

namespace {

// The value is copied by length, as a piece of a longer text has no closing zero; the zeroed
// record fills the rest.
SettingRecord record(const char* key, const char* value, size_t n) {
  SettingRecord made = {};
  memcpy(made.key, key, strlen(key));
  memcpy(made.value, value, n);
  return made;
}

// `text` in pieces of PieceRoom bytes, at least one.
void addPieces(const char* key, const std::string& text, std::vector<SettingRecord>* out) {
  // The loop runs once before its test, so an empty text still gives one record. A text of
  // PieceRoom + 1 bytes gives two, and one of exactly PieceRoom bytes gives one, with no empty
  // record after it.
  size_t at = 0;
  do {
    size_t n = text.size() - at < PieceRoom ? text.size() - at : PieceRoom;
    out->push_back(record(key, text.data() + at, n));
    at += n;
  } while (at < text.size());
}

// The length is passed because the program's path is the start of a command line and does not end
// in a zero there.
bool sameText(const std::string& a, const char* b, size_t n) {
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
  }
  return true;
}

// Whether an entry installs the `n` bytes of `path` below the installer's folder.
bool installs(const InstallWords& words, const std::vector<FileEntry>& entries, const char* path,
              size_t n) {
  const std::string& top = words.extract;
  for (const FileEntry& e : entries) {
    // The installer's folder must match byte for byte; case is ignored only in what follows it. An
    // entry in "bin\" below that folder with the file app.exe is compared as "bin\app.exe".
    if (strncmp(e.folder, top.c_str(), top.size()) != 0) continue;
    if (sameText(std::string(e.folder + top.size()) + packagedName(e.name), path, n)) return true;
  }
  return false;
}

}  // namespace

std::vector<SettingRecord> installRecords(const InstallWords& words) {
  std::vector<SettingRecord> records;
  if (!words.anyRecords()) return records;
  addPieces(ExtractKey, words.extract, &records);
  if (words.run) addPieces(RunKey, words.run->value, &records);
  const struct {
    bool asked;
    const char* key;
  } flags[] = {
      {words.temporary, TemporaryKey}, {words.switches, SwitchesKey}, {words.places, PlacesKey}};
  // A flag not asked for leaves no record at all, rather than one saying no.
  for (const auto& flag : flags) {
    if (flag.asked) records.push_back(record(flag.key, YesValue, strlen(YesValue)));
  }
  return records;
}

bool runProgramPackaged(Reporter& report, const InstallWords& words,
                        const std::vector<FileEntry>& entries) {
  if (!words.run) return true;
  const char* command = words.run->value.c_str();
  size_t n = runProgramLength(command);
  // An absolute program is accepted without a look at the entries. A command in which no program
  // is found has length 0 and is refused.
  if (n > 0 &&
      (runProgramAbsolute(command, n, words.places) || installs(words, entries, command, n)))
    return true;
  report.setError(msg::RunNotPackaged, command);
  return false;
}

bool stubForRights(Reporter& report, const InstallWords& words, const char* shownName,
                   std::vector<uint8_t>* storage, platform::StubImage* stub) {
  *stub = platform::embeddedStub();
  // The stub's own rights need no change: its bytes go out as they are.
  if (strcmp(words.rights, RightsAsInvoker) == 0) return true;
  if (!stubWithRights(report, *stub, words.rights, shownName, storage)) return false;
  // An empty storage leaves the embedded stub in place. Otherwise the image points into `storage`,
  // which the caller must keep unchanged for as long as the stub is used.
  if (!storage->empty()) *stub = {storage->data(), static_cast<uint32_t>(storage->size())};
  return true;
}
