#include <stdio.h>

#include "platform/read_at.h"

namespace platform {

bool readAt(FILE* file, uint64_t offset, void* out, size_t n) {
  // The 64-bit seek: a package may lie past 2 GiB.
  if (fseeko64(file, static_cast<_off64_t>(offset), SEEK_SET) != 0) return false;
  return fread(out, 1, n, file) == n;
}

}  // namespace platform
