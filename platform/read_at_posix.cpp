/*
 * Reads with pread, which leaves the file's position alone, and repeats until short reads add up
 * to the whole.
 */
#include <unistd.h>

#include "platform/read_at.h"

namespace platform {

bool readAt(FILE* file, uint64_t offset, void* out, size_t n) {
  char* to = static_cast<char*>(out);
  while (n > 0) {
    ssize_t got = pread(fileno(file), to, n, static_cast<off_t>(offset));
    // Zero means that the file ended too early.
    if (got <= 0) return false;
    to += got;
    offset += static_cast<uint64_t>(got);
    n -= static_cast<size_t>(got);
  }
  return true;
}

}  // namespace platform
