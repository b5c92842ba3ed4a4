#include <windows.h>

#include "platform/disk_space.h"

namespace platform {

bool freeBytes(const char* where, uint64_t* out) {
  ULARGE_INTEGER available;
  if (!GetDiskFreeSpaceExA(where[0] ? where : nullptr, &available, nullptr, nullptr)) return false;
  *out = available.QuadPart;
  return true;
}

}  // namespace platform
