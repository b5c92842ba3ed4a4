/*
 * Copies the image through the buffer of `out` in blocks of at most BufferSize, allocating it if
 * needed and leaving `length` at 0.
 */
#include "builder/files/stub_copy.h"

#include <string.h>

void writeStub(FileOperations& out, platform::StubImage image) {
  if (!out.buffer) out.allocBuffer();
  uint32_t left = image.size;
  const unsigned char* next = image.bytes;
  while (left > 0) {
    uint32_t block = left > BufferSize ? BufferSize : left;
    memcpy(out.buffer, next, block);
    out.length = block;
    out.writeBlock(block);
    next += block;
    left -= block;
  }
  out.length = 0;
}
