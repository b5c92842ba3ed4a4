/*
 * Feeds the image through the file's buffer in pieces of at most BufferSize bytes, then sets the
 * buffer's length back to zero.
 */
#include "builder/files/stub_copy.h"

#include <string.h>

void writeStub(FileOperations& out, platform::StubImage image) {
  if (!out.buffer) out.allocBuffer();
  uint32_t left = image.size;
  const unsigned char* next = image.bytes;
  while (left > 0) {
    uint32_t piece = left > BufferSize ? BufferSize : left;
    memcpy(out.buffer, next, piece);
    out.length = piece;
    out.writeBuffer(piece);
    next += piece;
    left -= piece;
  }
  out.length = 0;
}
