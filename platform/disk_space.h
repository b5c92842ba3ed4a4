// Free disk space available to the calling user, and which volume holds it.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace platform {

/// Free bytes on the file system that holds `where`: a folder, a drive given as
/// letter and colon, or "" for the current directory. False when unknown.
bool freeBytes(const char* where, uint64_t* out);

constexpr size_t VolumeIdRoom = 528;

struct Volume {
  char16_t identity[VolumeIdRoom];  // the same text for every folder on one volume
  uint64_t free;                    // bytes available to the caller there
  size_t missing;  // units of the folder asked to the end of its first missing level
};

/// The volume that holds `folder` (UTF-16; "" the current folder), or will
/// hold it once its missing levels are made: the one of its deepest existing
/// level, however the folder spells it. A folder missing sets `missing`; one
/// that exists leaves it as it was. False when none can be asked.
bool volumeOf(const char16_t* folder, Volume* out);

}  // namespace platform
