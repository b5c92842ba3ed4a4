// The free-space check before extraction: every target volume must hold the
// bytes of the entries bound for it.
#pragma once

#include <stdint.h>

#include "common/package_format.h"
#include "common/record_list.h"

/// Free bytes available to the caller at `where` (UTF-16: a root such as "C:\"
/// or "\\server\share\", or "" for the current folder); false when unknown.
using FreeSpaceQuery = bool (*)(const char16_t* where, uint64_t* out);

constexpr uint32_t RootRoom = PathRoom + 1;  // a share's root and its closing "\"

struct DriveTotal {
  char drive[3];             // "C:"; "" for a share or a system without drives
  char16_t where[RootRoom];  // what the query is asked
  uint64_t total;            // bytes bound for it, summed without wrapping
};

/// Sums the entries' sizes per volume of their folders (read in `codePage`), in
/// order of first appearance, compared without regard to case. A folder with a
/// drive letter counts on that drive, one on a share ("\\server\share\...") on
/// the share; any other folder (empty, relative, rooted) on the volume of
/// `current`, the current folder, and on the current folder itself when that
/// names neither. Fields must be NUL-terminated.
void tallyDrives(const RecordList<FileEntry>& entries, uint32_t codePage, const char16_t* current,
                 RecordList<DriveTotal>* totals);

/// True when every volume has room. Otherwise false with "It is impossible to
/// determine the amount of free disk space on " or "There is not enough space
/// on " and the drive recorded. No query for an empty list.
bool checkFreeSpace(const RecordList<FileEntry>& entries, uint32_t codePage,
                    const char16_t* current, FreeSpaceQuery query);
