#include "platform/file_seek.h"

namespace platform {

// msvcrt's fpos_t is the 64-bit offset itself; fsetpos is exported by every
// msvcrt.dll, where _fseeki64 is not.
bool seekFile(FILE* file, uint64_t offset) {
  if (offset > INT64_MAX) return false;
  fpos_t position = static_cast<fpos_t>(offset);
  return fsetpos(file, &position) == 0;
}

}  // namespace platform
