#include <sys/statvfs.h>

#include "platform/disk_space.h"

namespace platform {

bool freeBytes(const char* where, uint64_t* out) {
  struct statvfs fs;
  if (statvfs(where[0] ? where : ".", &fs) != 0) return false;
  *out = static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize;
  return true;
}

}  // namespace platform
