#include "common/format/block_decoder.h"

#include <string.h>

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

uint32_t BlockDecoder::start(const BlockRecord& block, uint8_t* buffer) {
  block_ = &block;
  buffer_ = buffer;
  in_ = out_ = done_ = 0;
  if (block.method == BlockStored) return done_ = block.unpackedSize;
  packed_ = packedPlace(block, buffer);
  uint32_t size = inPlaceSize(block.unpackedSize);
  // The dictionary's last byte, 0 as the byte before its first, is the end
  // marker's.
  if (!packed_ || buffer[size - 1] != 0) return done_ = Failed;
  lzma2_.startInto(buffer, size);
  return done_;
}

uint32_t BlockDecoder::step() {
  const BlockRecord& block = *block_;
  // The last chunk counts once the end marker follows it where it must.
  Lzma2Status status =
      lzma2_.decode(packed_, block.packedSize, &in_, buffer_, block.unpackedSize, &out_, true);
  if (status == Lzma2Status::ChunkEnd ||
      (status == Lzma2Status::Done && in_ == block.packedSize && out_ == block.unpackedSize)) {
    return done_ = static_cast<uint32_t>(out_);
  }
  return done_ |= Failed;
}

bool decodeBlock(const BlockRecord& block, uint8_t* buffer, BlockDecoder& decoder) {
  uint32_t done = decoder.start(block, buffer);
  while (done < block.unpackedSize) done = decoder.step();
  return done == block.unpackedSize;
}
