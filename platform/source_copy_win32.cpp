#include <errno.h>

#include "platform/file_status.h"
#include "platform/source_copy.h"

namespace platform {

FILE* openSource(const char* path, int* failure) {
  FILE* file = openFile(path, "rb");
  if (!file) *failure = errno;
  return file;
}

// No in-kernel copy between two files here: the builder's block loop moves them.
KernelCopy copyInKernel(FILE*, FILE*, uint64_t, ByteReader, void*) { return KernelCopy::Refused; }

}  // namespace platform
