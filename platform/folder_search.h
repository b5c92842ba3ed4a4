// Listing folders: a wildcard search of one folder ("*" and "?" in the last
// part of the pattern) and the whole listing of one. Both list sorted by the
// bytes of the UTF-8 names, so that packages do not depend on the order a
// directory happens to keep and both builders list alike; POSIX matches as
// Windows does (case ignored, no other special characters). Paths and names
// are UTF-8 on Windows too, through the wide calls.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

namespace platform {

constexpr uint32_t FolderAttribute = 0x10;
/// Beside FolderAttribute: a link to a folder (a reparse point on Windows),
/// which a walk does not enter.
constexpr uint32_t FolderLinkAttribute = 0x400;

/// A link to a file is listed with what it points to; one to nothing is left out.
struct FolderEntry {
  uint32_t attributes;  // Windows bits; FolderAttribute for a folder
  int64_t written;      // seconds since 1970-01-01 UTC
  uint64_t size;
  std::string name;
};

/// True where a folder can be reached twice without a link, through a mount
/// (POSIX); a walk then asks each folder's identity. On Windows only reparse
/// points can, and they carry FolderLinkAttribute.
extern const bool FoldersRepeatUnmarked;

constexpr intptr_t NoSearch = -1;

/// Starts a search and fills `first`. Returns NoSearch when nothing matches or
/// the folder does not exist.
intptr_t searchStart(const char* pattern, FolderEntry* first);

/// Fills `next`; false when the search has nothing more.
bool searchNext(intptr_t search, FolderEntry* next);

/// Ends a search that searchStart started.
void searchEnd(intptr_t search);

/// Every entry of `folder` (empty, or ending with its separator), "." and ".."
/// left out, into `out`. False when the folder cannot be listed.
bool listFolder(const std::string& folder, std::vector<FolderEntry>* out);

}  // namespace platform
