#include "stub/target_folders.h"

#include <string.h>

#include "common/messages.h"
#include "common/reporter.h"

bool joinFolder(const char* a, const char* b, char* out) {
  size_t n = strlen(a);
  size_t m = strlen(b);
  if (n + m >= PathRoom) {
    reporter.setError(msg::PathTooLong, b);
    return false;
  }
  memcpy(out, a, n);
  memcpy(out + n, b, m + 1);
  return true;
}

bool moveEntries(RecordList<FileEntry>& entries, const char* extract, const char* folder) {
  size_t skip = strlen(extract);
  for (uint32_t i = 0; i < entries.count(); ++i) {
    FileEntry& entry = entries[i];
    char moved[PathRoom] = {};
    if (strncmp(entry.folder, extract, skip) != 0) continue;
    if (!joinFolder(folder, entry.folder + skip, moved)) return false;
    memcpy(entry.folder, moved, PathRoom);
  }
  return true;
}
