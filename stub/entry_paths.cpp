#include "stub/entry_paths.h"

#include "common/package_check.h"
#include "platform/wide_text.h"

namespace {

bool isSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

char16_t upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

// The stem (before the first dot, blanks before the dot dropped) equals `device`.
bool stemIs(const char16_t* name, size_t stem, const char* device) {
  size_t i = 0;
  for (; i < stem && device[i]; ++i) {
    if (upper(name[i]) != static_cast<unsigned char>(device[i])) return false;
  }
  return i == stem && device[i] == '\0';
}

bool isDevice(const char16_t* name) {
  size_t stem = 0;
  while (name[stem] && name[stem] != u'.') ++stem;
  while (stem > 0 && name[stem - 1] == u' ') --stem;
  static const char* const devices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
  for (const char* device : devices) {
    if (stemIs(name, stem, device)) return true;
  }
  // COM1 to COM9, LPT1 to LPT9.
  return stem == 4 && (stemIs(name, 3, "COM") || stemIs(name, 3, "LPT")) && name[3] >= u'1' &&
         name[3] <= u'9';
}

// Units of the folder level up to its last separator; none for a root ("C:\",
// "\"), which exists.
size_t levelOf(const char16_t* folder, size_t length) {
  size_t end = length;
  while (end > 0 && !isSeparator(folder[end - 1])) --end;
  bool root = end == 1 || (end == 3 && folder[1] == u':');
  return root ? 0 : end;
}

}  // namespace

bool namesCodePage(const RecordList<SettingRecord>& settings, uint32_t* codePage) {
  *codePage = 0;
  int32_t found = findSetting(settings.begin(), settings.count(), CodePageKey);
  return found < 0 || parseCodePage(settings[static_cast<uint32_t>(found)].value, codePage);
}

bool entryPath(const FileEntry& entry, uint32_t codePage, EntryPath* out) {
  if (!platform::widen(entry.folder, codePage, out->text, PathRoom)) return false;
  size_t folder = 0;
  while (out->text[folder]) ++folder;
  out->levelEnd = levelOf(out->text, folder);
  out->nameStart = folder;
  return platform::widen(entry.name, codePage, out->text + folder, WidePathRoom - folder);
}

bool plainFileName(const char16_t* name) {
  size_t length = 0;
  for (; name[length]; ++length) {
    if (isSeparator(name[length]) || name[length] == u':') return false;
  }
  if (length == 0) return false;
  // Trailing dots and blanks also cover "." and "..".
  char16_t last = name[length - 1];
  return last != u'.' && last != u' ' && !isDevice(name);
}
