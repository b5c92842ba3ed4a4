// Wildcard search of one folder ("*" and "?" in the last part of the pattern).
// Windows lists in the order of the file system; POSIX lists sorted by name,
// so packages do not depend on the order a directory happens to keep, and
// matches as Windows does (case ignored, no other special characters).
#pragma once

#include <stdint.h>

namespace platform {

constexpr uint32_t FolderAttribute = 0x10;

struct FolderEntry {
  uint32_t attributes;  // Windows bits; FolderAttribute for a folder
  int64_t created;      // seconds since 1970-01-01 UTC
  int64_t accessed;
  int64_t written;
  uint64_t size;
  char name[260];
};

constexpr intptr_t NoSearch = -1;

/// Starts a search and fills `first`. Returns NoSearch when nothing matches or
/// the folder does not exist.
intptr_t searchStart(const char* pattern, FolderEntry* first);

/// Fills `next`; false when the search has nothing more.
bool searchNext(intptr_t search, FolderEntry* next);

/// Ends a search that searchStart started.
void searchEnd(intptr_t search);

}  // namespace platform
