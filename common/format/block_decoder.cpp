#include "common/format/block_decoder.h"

#include <string.h>

#include "common/codec/branch_filters.h"
#include "common/file_operations.h"

uint8_t* packedPlace(const BlockRecord& block, uint8_t* buffer) {
  if (block.method == BlockStored) return buffer;
  uint32_t size = inPlaceSize(block.unpackedSize);
  return block.packedSize - 1u < size ? buffer + (size - block.packedSize) : nullptr;
}

Fault readPackedBlock(PackageSource& package, uint64_t contents, const BlockRecord& block,
                      uint8_t* buffer) {
  uint8_t* to = packedPlace(block, buffer);
  if (!to) return Fault::BlockUndecodable;
  for (uint32_t at = 0; at < block.packedSize;) {
    uint32_t n = block.packedSize - at < BufferSize ? block.packedSize - at : BufferSize;
    const uint8_t* bytes = package.bytesAt(contents + block.offset + at, n);
    if (!bytes) return Fault::ContentsUnreadable;
    memcpy(to + at, bytes, n);
    at += n;
  }
  return Fault::None;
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
  // Each block starts its filter afresh.
  uint8_t filter = BlockMethods[block.method].filter;
  if (filter != NoFilter) unfilter(filter, buffer, block.unpackedSize);
  return true;
}
