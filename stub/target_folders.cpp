/*
 * Turns the folder texts of a package into folders for this run. resolvePlace swaps a leading
 * %NAME% for the variable's value and moveEntries swaps one leading folder for another; both build
 * the result with joinFolder, which bounds it to PathRoom. A step that fails sets its message in
 * the Reporter and returns false.
 */
#include "stub/target_folders.h"

#include <string.h>

#include "common/messages.h"
#include "common/reporter.h"
#include "platform/environment_value.h"
#include "platform/temporary_folder.h"
#include "platform/wide_text.h"
#include "stub/command_words.h"

bool joinFolder(Reporter& report, const char* a, const char* b, char* out) {
  size_t n = strlen(a);
  size_t m = strlen(b);
  // The sum must stay below PathRoom to leave a byte for the terminator, which the second copy
  // brings along as m + 1.
  if (n + m >= PathRoom) {
    report.setError(msg::PathTooLong, b);
    return false;
  }
  memcpy(out, a, n);
  memcpy(out + n, b, m + 1);
  return true;
}

bool moveEntries(Reporter& report, RecordList<FileEntry>& entries, const char* extract,
                 const char* folder, bool every) {
  size_t skip = strlen(extract);
  for (uint32_t i = 0; i < entries.count(); ++i) {
    FileEntry& entry = entries[i];
    char moved[PathRoom] = {};
    if (strncmp(entry.folder, extract, skip) != 0) {
      if (!every) continue;
      report.setError(msg::PackageDamaged, entry.folder);
      return false;
    }
    if (!joinFolder(report, folder, entry.folder + skip, moved)) return false;
    // Copied only after the join succeeded, so a refused entry keeps its folder, though entries
    // before it are already moved.
    memcpy(entry.folder, moved, PathRoom);
  }
  return true;
}

bool resolvePlace(Reporter& report, const char* folder, uint32_t codePage, char* out) {
  char16_t name[PathRoom];
  char16_t found[PathRoom];
  char place[PathRoom];
  char joined[PathRoom];
  const char* rest = folder;
  place[0] = '\0';
  if (folder[0] == '%') {
    // The names are ASCII, which widens byte by byte.
    size_t end = 1;
    for (; folder[end] && folder[end] != '%'; ++end) {
      name[end - 1] = static_cast<unsigned char>(folder[end]);
    }
    name[end - 1] = u'\0';
    bool known = folder[end] && platform::environmentValue(name, found, PathRoom);
    // ProgramW6432 and ProgramFiles both have 12 characters, so overwriting indexes 7 to 11 leaves
    // the terminator in place.
    const char16_t* w6432 = afterText(name, "programw6432");
    if (!known && folder[end] && w6432 && !*w6432) {
      // ProgramW6432 becomes ProgramFiles, spelled in place.
      name[7] = u'F';
      name[8] = u'i';
      name[9] = u'l';
      name[10] = u'e';
      name[11] = u's';
      known = platform::environmentValue(name, found, PathRoom);
    }
    if (!known || !platform::narrow(found, codePage, place, PathRoom)) {
      report.setError(msg::NoPlaceFolder, folder);
      return false;
    }
    // For "%APPDATA%\App\" end is 8, so rest starts at 9 with "\App\".
    rest = folder + end + 1;
  }
  if (!joinFolder(report, place, rest, joined)) return false;
  // Joined in a local buffer first because out may be folder itself, and so that a failure leaves
  // out unchanged.
  memcpy(out, joined, PathRoom);
  return true;
}

bool makeTemporaryTarget(Reporter& report, char16_t* made, uint32_t codePage, char* folder) {
  if (platform::makeTemporaryFolder(made, PathRoom) &&
      platform::narrow(made, codePage, folder, PathRoom)) {
    return true;
  }
  // Told as a place the machine has no folder for: one message fewer to carry.
  report.setError(msg::NoPlaceFolder, "%TEMP%");
  return false;
}
