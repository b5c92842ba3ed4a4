#include "common/format/entry_paths.h"

#include "platform/wide_text.h"

namespace {

bool isSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// Units of the folder level up to its last separator; none for a root ("C:\",
// "\"), which exists.
size_t levelOf(const char16_t* folder, size_t length) {
  size_t end = length;
  while (end > 0 && !isSeparator(folder[end - 1])) --end;
  bool root = end == 1 || (end == 3 && folder[1] == u':');
  return root ? 0 : end;
}

}  // namespace

bool entryPath(const FileEntry& entry, uint32_t codePage, EntryPath* out) {
  if (!platform::widen(entry.folder, codePage, out->text, PathRoom)) return false;
  size_t folder = 0;
  while (out->text[folder]) ++folder;
  out->levelEnd = levelOf(out->text, folder);
  out->nameStart = folder;
  return platform::widen(entry.name, codePage, out->text + folder, WidePathRoom - folder);
}
