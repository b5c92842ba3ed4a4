// The free-space check before extraction: every volume files go to must hold
// the bytes bound for it. Volumes are told apart by what the system calls
// them, not by how a folder spells them, and a folder not made yet counts on
// the volume of its deepest existing level.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "common/format/entry_paths.h"
#include "common/format/record_list.h"
#include "common/reporter.h"
#include "platform/disk_space.h"

/// The volume that holds `folder` (UTF-16), or will once it is made; false
/// when unknown; when it is missing, where its first missing level ends in
/// `missing`. platform::volumeOf, or a test's fake.
using VolumeQuery = bool (*)(const char16_t* folder, platform::Volume* out);

class FreeSpaceCheck {
 public:
  /// Records its refusals in `report`. Ends the program with "Not enough
  /// memory" when its table of folders cannot be had.
  FreeSpaceCheck(Reporter& report, VolumeQuery query);
  ~FreeSpaceCheck() { free(known_); }
  FreeSpaceCheck(const FreeSpaceCheck&) = delete;
  FreeSpaceCheck& operator=(const FreeSpaceCheck&) = delete;

  /// Counts `size` bytes bound for `folder` (an entry's folder, within
  /// WidePathRoom with its NUL), `shown` as the subject of its
  /// messages. False, recorded in the reporter, when its volume is unknown ("It is impossible
  /// to determine the amount of free disk space on ") or cannot hold what it
  /// holds so far ("There is not enough space on "). Each folder asks the
  /// system once, in whatever order the files come, and none below the top
  /// of the last missing tree found asks at all. Else the volume's number,
  /// in the order the volumes came: 1 for the first folder's.
  uint32_t add(const char16_t* folder, const char* shown, uint64_t size);

 private:
  struct VolumeTotal {
    platform::Volume volume;
    uint64_t total;  // bytes bound for it, summed without wrapping
  };
  // A folder asked, in the slot its text's hash picks: a later folder of the
  // same slot asks again and takes it. One more, past the slots, holds the
  // top of the last tree found missing.
  struct KnownFolder {
    uint32_t volume;  // one more than its index in totals_; 0 for none
    char16_t text[WidePathRoom];
  };
  static constexpr uint32_t KnownSlots = 4096;

  Reporter& report_;
  VolumeQuery query_;
  RecordList<VolumeTotal> totals_;
  KnownFolder* known_;
};
