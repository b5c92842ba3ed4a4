#include "common/format/block_decoder.h"

#include <gtest/gtest.h>
#include <string.h>

#include <vector>

#include "tests/support/lzma_craft.h"

namespace {

using Bytes = std::vector<uint8_t>;

BlockRecord lzma2Block(const Bytes& packed, size_t unpacked) {
  BlockRecord block = {};
  block.method = BlockLzma2;
  block.dictionary = 16;
  block.packedSize = static_cast<uint32_t>(packed.size());
  block.unpackedSize = static_cast<uint32_t>(unpacked);
  return block;
}

// As the contents decode a block: its packed bytes placed in a buffer of just
// inPlaceSize, so that a write past it is one past the allocation.
bool decodeInPlace(const BlockRecord& block, const Bytes& packed, Bytes* out) {
  Bytes buffer(inPlaceSize(block.unpackedSize));
  uint8_t* place = packedPlace(block, buffer.data());
  if (!place) return false;
  memcpy(place, packed.data(), packed.size());
  BlockDecoder decoder;
  if (!decodeBlock(block, buffer.data(), decoder)) return false;
  out->assign(buffer.begin(), buffer.begin() + block.unpackedSize);
  return true;
}

// A first chunk whose output ends right where its data starts decodes; one
// byte further it would overwrite its own unread bytes.
TEST(BlockDecoder, DecodesInPlaceWhileNoChunkReachesItsOwnData) {
  for (uint32_t beyond : {0u, 1u}) {
    for (const CraftedStream& stream : inPlaceEdges(beyond)) {
      Bytes out;
      bool decoded =
          decodeInPlace(lzma2Block(stream.packed, stream.bytes.size()), stream.packed, &out);
      EXPECT_EQ(decoded, beyond == 0) << int{stream.packed[0]} << " " << beyond;
      EXPECT_TRUE(!decoded || out == stream.bytes) << int{stream.packed[0]};
    }
  }
}

TEST(BlockDecoder, RefusesWhatDoesNotFitItsPlaceOrEndsWithoutAZero) {
  Bytes head(100, 'h');
  CraftedStream stream = inPlaceEdge(uncompressedChunk(true, head), 3, head, 0);
  Bytes out;
  ASSERT_TRUE(decodeInPlace(lzma2Block(stream.packed, stream.bytes.size()), stream.packed, &out));
  BlockRecord longer = lzma2Block(stream.packed, stream.bytes.size());
  longer.packedSize = inPlaceSize(longer.unpackedSize) + 1;
  BlockRecord none = lzma2Block({}, stream.bytes.size());
  uint8_t buffer[1];
  EXPECT_EQ(packedPlace(longer, buffer), nullptr);
  EXPECT_EQ(packedPlace(none, buffer), nullptr);
  // The end marker's byte doubles as the dictionary's byte before the first:
  // the decoder's 0 there must not stand in for the stream's own.
  Bytes unended = stream.packed;
  unended.back() = 0x01;
  EXPECT_FALSE(decodeInPlace(lzma2Block(unended, stream.bytes.size()), unended, &out));
  BlockRecord stored = lzma2Block(stream.bytes, stream.bytes.size());
  stored.method = BlockStored;
  EXPECT_EQ(packedPlace(stored, buffer), buffer);
}

}  // namespace
