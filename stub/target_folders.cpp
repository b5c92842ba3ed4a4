#include "stub/target_folders.h"

#include <string.h>

#include "common/messages.h"
#include "common/reporter.h"

bool joinFolder(Reporter& report, const char* a, const char* b, char* out) {
  size_t n = strlen(a);
  size_t m = strlen(b);
  if (n + m >= PathRoom) {
    report.setError(msg::PathTooLong, b);
    return false;
  }
  memcpy(out, a, n);
  memcpy(out + n, b, m + 1);
  return true;
}

bool moveEntries(Reporter& report, RecordList<FileEntry>& entries, const char* extract,
                 const char* folder) {
  size_t skip = strlen(extract);
  for (uint32_t i = 0; i < entries.count(); ++i) {
    FileEntry& entry = entries[i];
    char moved[PathRoom] = {};
    if (strncmp(entry.folder, extract, skip) != 0) continue;
    if (!joinFolder(report, folder, entry.folder + skip, moved)) return false;
    memcpy(entry.folder, moved, PathRoom);
  }
  return true;
}
