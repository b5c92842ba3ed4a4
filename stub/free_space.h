// The free-space check before extraction: every target drive must hold the
// bytes of the entries bound for it.
#pragma once

#include <stdint.h>

#include "common/package_format.h"
#include "stub/record_list.h"

/// Free bytes available to the caller at `where` (a drive such as "C:", a
/// folder, or "" for the current directory); false when unknown.
using FreeSpaceQuery = bool (*)(const char* where, uint64_t* out);

struct DriveTotal {
  char drive[3];    // "C:"; "" where paths have no drive
  char where[256];  // what the query is asked: the drive, else the first folder
  uint64_t total;   // bytes bound for the drive, summed without wrapping
};

/// Sums the entries' sizes per drive of their folders, in order of first
/// appearance, drives compared without regard to case; an entry whose folder
/// names no drive counts on `ownDrive`. Folders must be NUL-terminated.
void tallyDrives(const RecordList<FileEntry>& entries, const char* ownDrive,
                 RecordList<DriveTotal>* totals);

/// True when every drive has room. Otherwise false with "It is impossible to
/// determine the amount of free disk space on " or "There is not enough space
/// on " and the drive recorded. No query for an empty list.
bool checkFreeSpace(const RecordList<FileEntry>& entries, const char* ownDrive,
                    FreeSpaceQuery query);

/// The drive part ("C:") of `path`, "" when it has none or does not split.
void driveOf(const char* path, char (&drive)[3]);
