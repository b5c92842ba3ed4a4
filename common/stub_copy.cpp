// Writing out the extractor stub that the builder carries.
#include <string.h>

#include "common/file_operations.h"

void FileOperations::writeStub(platform::StubImage image) {
  if (!buffer) allocBuffer();
  uint32_t left = image.size;
  const unsigned char* next = image.bytes;
  while (left > 0) {
    uint32_t block = left > BufferSize ? BufferSize : left;
    memcpy(buffer, next, block);
    length = block;
    writeBlock(block);
    next += block;
    left -= block;
  }
  length = 0;
}
