#include "common/entry_rules.h"

#include <string.h>

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// True when the first `n` characters of `text` are `word`, whatever their case.
bool sameWord(const char* text, size_t n, const char* word) {
  if (strlen(word) != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (upper(text[i]) != word[i]) return false;
  }
  return true;
}

}  // namespace

bool fieldTerminated(const char* field, size_t room) {
  return memchr(field, '\0', room) != nullptr;
}

bool isDeviceName(const char* name) {
  // Windows also ignores blanks before the extension: "NUL .txt" is NUL.
  const char* dot = strchr(name, '.');
  size_t n = dot ? static_cast<size_t>(dot - name) : strlen(name);
  while (n > 0 && name[n - 1] == ' ') --n;
  static const char* const plain[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
  for (const char* word : plain) {
    if (sameWord(name, n, word)) return true;
  }
  if (n != 4 || name[3] < '1' || name[3] > '9') return false;
  return sameWord(name, 3, "COM") || sameWord(name, 3, "LPT");
}

bool bareEntryName(const char* name) {
  size_t n = strlen(name);
  if (n == 0 || strcmp(name, ".") == 0 || strcmp(name, "..") == 0) return false;
  if (strpbrk(name, "\\/:") != nullptr) return false;
  if (name[n - 1] == '.' || name[n - 1] == ' ') return false;
  return !isDeviceName(name);
}

bool windowsTimeFits(int64_t modified) {
  return modified >= EarliestWindowsTime && modified <= LatestWindowsTime;
}

bool entryIntact(const FileEntry& entry) {
  return fieldTerminated(entry.name, PathRoom) && bareEntryName(entry.name) &&
         fieldTerminated(entry.folder, PathRoom) && windowsTimeFits(entry.modified);
}
