/*
 * Adds up the bytes bound for each volume and compares every sum with the free space that a
 * caller's query reports. tallyDrives maps each entry to a root through placeOf and merges equal
 * roots; checkFreeSpace then asks about the roots in that order and stops at the first that fails.
 * The query is a parameter, so the sums can be checked without real drives.
 */
#include "stub/free_space.h"

#include "common/messages.h"
#include "common/msg_inf_err.h"
#include "platform/wide_text.h"

namespace {

bool isSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

char16_t lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

// The loop ends at the first difference or at the end of `a`; the last comparison is true only
// when both texts ended together.
bool sameRoot(const char16_t* a, const char16_t* b) {
  for (; *a && lower(*a) == lower(*b); ++a, ++b) {
  }
  return lower(*a) == lower(*b);
}

// Setting bit 32 folds "C" to "c". An empty path fails the letter test, so path[1] is not read.
bool hasDrive(const char16_t* path) {
  return ((path[0] | 32) >= u'a' && (path[0] | 32) <= u'z') && path[1] == u':';
}

bool onShare(const char16_t* path) { return isSeparator(path[0]) && isSeparator(path[1]); }

// "C:\" for a folder on drive C:, "\\server\share\" for one on that share;
// false for a folder that names neither.
bool rootOf(const char16_t* folder, DriveTotal* out) {
  size_t n = 0;
  if (hasDrive(folder)) {
    out->drive[0] = static_cast<char>(folder[0]);
    out->drive[1] = ':';
    n = 2;
  } else if (onShare(folder)) {
    // Past the two separators, the server's name, one separator, the share's name.
    n = 2;
    // For "\\srv\pub\x", n goes from 2 to 5 after the server, steps over the separator to 6 and
    // stops at 9, after the share. The closing backslash is then added at index 9.
    for (int part = 0; part < 2; ++part) {
      if (part == 1) ++n;
      while (folder[n] && !isSeparator(folder[n])) ++n;
      // A server without a share is no volume; the share's name, however, may end the text.
      if (!folder[n] && part == 0) return false;
    }
  } else {
    return false;
  }
  for (size_t i = 0; i < n; ++i) out->where[i] = folder[i];
  out->where[n] = u'\\';
  out->where[n + 1] = u'\0';
  return true;
}

// A folder that does not convert is counted like one without a root: on the current folder's
// volume, or under an empty `where` when that has no root either.
void placeOf(const FileEntry& entry, uint32_t codePage, const char16_t* current, DriveTotal* out) {
  *out = {};
  char16_t folder[PathRoom];
  if (platform::widen(entry.folder, codePage, folder, PathRoom) && rootOf(folder, out)) return;
  if (!rootOf(current, out)) *out = {};
}

}  // namespace

void tallyDrives(const RecordList<FileEntry>& entries, uint32_t codePage, const char16_t* current,
                 RecordList<DriveTotal>* totals) {
  for (const FileEntry& entry : entries) {
    DriveTotal next;
    placeOf(entry, codePage, current, &next);
    bool counted = false;
    for (uint32_t i = 0; i < totals->count() && !counted; ++i) {
      DriveTotal& known = (*totals)[i];
      if (sameRoot(known.where, next.where)) {
        known.total += entry.size;
        counted = true;
      }
    }
    if (counted) continue;
    next.total = entry.size;
    totals->append(next);
  }
}

bool checkFreeSpace(const RecordList<FileEntry>& entries, uint32_t codePage,
                    const char16_t* current, FreeSpaceQuery query) {
  RecordList<DriveTotal> totals;
  tallyDrives(entries, codePage, current, &totals);
  for (const DriveTotal& drive : totals) {
    uint64_t free = 0;
    if (!query(drive.where, &free)) {
      reporter.setError(msg::FreeSpaceUnknown, drive.drive);
      return false;
    }
    // Exactly enough is enough.
    if (free < drive.total) {
      reporter.setError(msg::NoSpaceOn, drive.drive);
      return false;
    }
  }
  return true;
}
