#include "stub/free_space.h"

#include <string.h>

#include "common/msg_inf_err.h"
#include "platform/path_parts.h"

namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameDrive(const char* a, const char* b) {
  for (; *a && lower(*a) == lower(*b); ++a, ++b) {
  }
  return lower(*a) == lower(*b);
}

void copyText(char* to, size_t room, const char* from) {
  size_t n = strlen(from);
  if (n >= room) n = room - 1;
  memcpy(to, from, n);
  to[n] = '\0';
}

}  // namespace

void driveOf(const char* path, char (&drive)[3]) {
  platform::PathParts parts;
  drive[0] = '\0';
  if (platform::splitPath(path, &parts)) copyText(drive, sizeof drive, parts.drive);
}

void tallyDrives(const RecordList<FileEntry>& entries, const char* ownDrive,
                 RecordList<DriveTotal>* totals) {
  for (const FileEntry& entry : entries) {
    DriveTotal next = {};
    driveOf(entry.folder, next.drive);
    if (next.drive[0] == '\0') copyText(next.drive, sizeof next.drive, ownDrive);
    bool counted = false;
    for (uint32_t i = 0; i < totals->count() && !counted; ++i) {
      DriveTotal& known = (*totals)[i];
      if (sameDrive(known.drive, next.drive)) {
        known.total += entry.size;
        counted = true;
      }
    }
    if (counted) continue;
    // Where paths carry no drive, the folder itself tells the file system.
    copyText(next.where, sizeof next.where, next.drive[0] ? next.drive : entry.folder);
    next.total = entry.size;
    totals->append(next);
  }
}

bool checkFreeSpace(const RecordList<FileEntry>& entries, const char* ownDrive,
                    FreeSpaceQuery query) {
  RecordList<DriveTotal> totals;
  tallyDrives(entries, ownDrive, &totals);
  for (const DriveTotal& drive : totals) {
    uint64_t free = 0;
    if (!query(drive.where, &free)) {
      reporter.setError("It is impossible to determine the amount of free disk space on ",
                        drive.drive);
      return false;
    }
    if (free < drive.total) {
      reporter.setError("There is not enough space on ", drive.drive);
      return false;
    }
  }
  return true;
}
