#include "common/format/block_decoder.h"

#include "common/codec/x86_filter.h"

uint8_t* packedPlace(const BlockRecord& block, uint8_t* buffer) {
  if (block.method == BlockStored) return buffer;
  uint32_t size = inPlaceSize(block.unpackedSize);
  return block.packedSize - 1u < size ? buffer + (size - block.packedSize) : nullptr;
}

bool decodeBlock(const BlockRecord& block, uint8_t* buffer, Lzma2Decoder& decoder) {
  if (block.method == BlockStored) return true;
  const uint8_t* packed = packedPlace(block, buffer);
  uint32_t size = inPlaceSize(block.unpackedSize);
  // The dictionary's last byte, 0 as the byte before its first, is the end
  // marker's.
  if (!packed || buffer[size - 1] != 0) return false;
  decoder.startInto(buffer, size);
  size_t in = 0;
  size_t done = 0;
  Lzma2Status status =
      decoder.decode(packed, block.packedSize, &in, buffer, block.unpackedSize, &done);
  if (status != Lzma2Status::Done || in != block.packedSize || done != block.unpackedSize) {
    return false;
  }
  // Each block starts the filter afresh; its last bytes stay as they are.
  if (block.method == BlockX86Lzma2) X86Decoder().decode(buffer, block.unpackedSize);
  return true;
}
