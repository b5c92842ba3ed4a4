/*
 * Seeks with fseeko, first refusing offsets above INT64_MAX, which off_t cannot hold.
 */
#include <sys/types.h>

#include "platform/file_seek.h"

namespace platform {

bool seekFile(FILE* file, uint64_t offset) {
  return offset <= INT64_MAX && fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

}  // namespace platform
