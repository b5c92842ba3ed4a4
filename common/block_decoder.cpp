#include "common/block_decoder.h"

#include <string.h>

#include "common/x86_filter.h"

bool decodeBlock(const BlockRecord& block, const uint8_t* packed, uint8_t* out,
                 Lzma2Decoder& decoder) {
  if (block.method == BlockStored) {
    memcpy(out, packed, block.unpackedSize);
    return true;
  }
  decoder.startInto(out, blockRoom(block));
  size_t in = 0;
  size_t done = 0;
  Lzma2Status status =
      decoder.decode(packed, block.packedSize, &in, out, block.unpackedSize, &done);
  if (status != Lzma2Status::Done || in != block.packedSize || done != block.unpackedSize) {
    return false;
  }
  // Each block starts the filter afresh; its last bytes stay as they are.
  if (block.method == BlockX86Lzma2) X86Decoder().decode(out, block.unpackedSize);
  return true;
}
