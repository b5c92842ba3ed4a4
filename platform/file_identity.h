// Which file a path names, whatever its spelling and the links on the way:
// device and inode on POSIX, volume serial and file index on Windows.
#pragma once

#include <stdint.h>

namespace platform {

struct FileIdentity {
  uint64_t volume;
  uint64_t index;
  bool operator==(const FileIdentity& o) const { return volume == o.volume && index == o.index; }
};

/// Fills `out` for the file `path` names; false when it cannot be asked (the
/// file does not exist, say).
bool queryIdentity(const char* path, FileIdentity* out);

}  // namespace platform
