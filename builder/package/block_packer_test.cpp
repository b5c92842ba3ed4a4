// Blocks packed by liblzma, decoded by our own decoders, on both platforms.
#include "builder/package/block_packer.h"

#include <gtest/gtest.h>
#include <string.h>

#include "common/codec/lzma2_chunk.h"
#include "common/format/block_decoder.h"
#include "tests/support/lzma_craft.h"
#include "tests/support/sample_data.h"

namespace {

// As the stub decodes it: in place.
std::vector<uint8_t> decoded(const std::vector<uint8_t>& packed, const PackedBlock& packedBlock,
                             size_t size) {
  BlockRecord block = {};
  block.method = packedBlock.method;
  block.dictionary = packedBlock.dictionary;
  block.packedSize = packedBlock.size;
  block.unpackedSize = static_cast<uint32_t>(size);
  // The packed stream and its output share this buffer: the stream goes to the place packedPlace
  // names and the output grows from the front. That takes more room than the unpacked bytes alone,
  // and the surplus is cut off at the end.
  std::vector<uint8_t> buffer(inPlaceSize(block.unpackedSize));
  uint8_t* place = packedPlace(block, buffer.data());
  // An empty result stands for failure here and below. The samples are never empty, so the
  // comparison in the test then fails.
  if (!place) return {};
  memcpy(place, packed.data(), block.packedSize);
  BlockDecoder decoder;
  if (!decodeBlock(block, buffer.data(), decoder)) return {};
  // The filter is undone once the whole block is decoded, and over the unpacked bytes only.
  unfilter(BlockMethods[block.method].filter, buffer.data(), size);
  buffer.resize(size);
  return buffer;
}

std::vector<uint8_t> joined(std::vector<uint8_t> head, const std::vector<uint8_t>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

TEST(BlockPacker, PacksWhatShrinksAndStoresTheRest) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    uint8_t filter;
    BlockMethod method;
  } cases[] = {
      {"text", sampleText(300000), NoFilter, BlockLzma2},
      {"code, filtered", sampleX86(300000), XzFilterX86, BlockX86Lzma2},
      // As far as liblzma's chunks go past their output: all of them at the end.
      {"nothing, then noise", joined(std::vector<uint8_t>(300000), sampleRandom(300000)), NoFilter,
       BlockLzma2},
      {"noise", sampleRandom(100000), NoFilter, BlockStored},
      {"noise, filtered", sampleRandom(100000), XzFilterX86, BlockStored},
      {"one byte", {7}, NoFilter, BlockStored},
  };
  for (const Case& c : cases) {
    uint32_t size = static_cast<uint32_t>(c.bytes.size());
    std::vector<uint8_t> out(size);
    // With one byte less room than the input, a block counts as packed only if it really shrinks.
    // For the single byte the room is 0, so it can only be stored.
    PackedBlock block = packBlock(c.bytes.data(), size, c.filter, out.data(), size - 1);
    EXPECT_TRUE(block.done) << c.what;
    EXPECT_EQ(block.method, c.method) << c.what;
    if (block.method == BlockStored) {
      // A stored block reports the input's size, and `out` holds no usable stream for it, so there
      // is nothing to decode.
      EXPECT_EQ(block.size, size) << c.what;
      EXPECT_EQ(block.dictionary, 0) << c.what;
      continue;
    }
    EXPECT_LT(block.size, size) << c.what;
    EXPECT_EQ(decoded(out, block, size), c.bytes) << c.what;
  }
}

// The stub's decoder takes every context liblzma's chunks may carry, each in
// the property byte of the block's first chunk.
TEST(BlockPacker, PacksWithTheBlocksLiteralContext) {
  struct Case {
    const char* what;
    LiteralContext context;
    uint8_t filter;
  } cases[] = {
      {"the preset's", {}, NoFilter},
      {"code's", CodeContext, XzFilterX86},
      {"code's, unfiltered", CodeContext, NoFilter},
      {"the others'", OtherContext, NoFilter},
      {"the entry table's", EntryContext, NoFilter},
      {"all on the position", {0, 4, 4}, NoFilter},
      {"none", {0, 0, 0}, XzFilterX86},
  };
  std::vector<uint8_t> bytes = joined(sampleText(200000), sampleX86(200000));
  uint32_t size = static_cast<uint32_t>(bytes.size());
  for (const Case& c : cases) {
    std::vector<uint8_t> out(size);
    PackedBlock block =
        packBlock(bytes.data(), size, c.filter, out.data(), size - 1, 0, nullptr, c.context);
    // The next checks read the stream's first header, which a stored block would not have.
    ASSERT_NE(block.method, BlockStored) << c.what;
    ASSERT_GE(out[0], 0xE0) << c.what;  // a dictionary reset with new properties
    // The property byte is the sixth of the chunk, after the control byte and two sizes of two
    // bytes each. With lc 0, lp 4 and pb 4 it is (4 * 5 + 4) * 9 + 0 = 216; with all three at 0 it
    // is 0.
    EXPECT_EQ(out[Lzma2RangeStart], (c.context.pb * 5 + c.context.lp) * 9 + c.context.lc) << c.what;
    EXPECT_EQ(decoded(out, block, size), bytes) << c.what;
  }
}

TEST(BlockPacker, TheDictionaryFitsTheBlock) {
  std::vector<uint8_t> text = sampleText(1 << 20);
  std::vector<uint8_t> out(text.size());
  PackedBlock block =
      packBlock(text.data(), static_cast<uint32_t>(text.size()), NoFilter, out.data(), 1 << 20);
  uint32_t dictionary = 0;
  ASSERT_TRUE(lzma2DictionarySize(block.dictionary, &dictionary));
  // The property can express only certain sizes, powers of two among them, so a block of 1 MiB can
  // expect its own size exactly.
  EXPECT_EQ(dictionary, 1u << 20);
  EXPECT_LT(packerMemory(1 << 20), packerMemory(MaxBlockSize));
}

TEST(BlockPacker, TooLittleRoomStores) {
  std::vector<uint8_t> text = sampleText(100000);
  std::vector<uint8_t> out(text.size());
  // 100 bytes cannot hold the stream, so the encoder stops for want of room. That still counts as
  // done, which is false only when memory is lacking, and the size is the text's own 100000.
  PackedBlock block =
      packBlock(text.data(), static_cast<uint32_t>(text.size()), NoFilter, out.data(), 100);
  EXPECT_TRUE(block.done);
  EXPECT_EQ(block.method, BlockStored);
  EXPECT_EQ(block.size, text.size());
}

// The headers' account agrees with the decoder's at the edge.
TEST(BlockPacker, TellsWhatDecodesInPlace) {
  // With 0 the streams just fit, with 1 they go one byte too far, so the answer must turn between
  // the two.
  for (uint32_t beyond : {0u, 1u}) {
    for (const CraftedStream& stream : inPlaceEdges(beyond)) {
      EXPECT_EQ(decodesInPlace(stream.packed.data(), static_cast<uint32_t>(stream.packed.size()),
                               static_cast<uint32_t>(stream.bytes.size())),
                beyond == 0)
          << int{stream.packed[0]} << " " << beyond;
    }
  }
  CraftedStream fits = inPlaceEdges(0)[1];
  // Takes a stream that fits and gets one number wrong at a time. With one byte more to unpack,
  // the end marker comes while the output is still short; without the last byte, the stream runs
  // out before any marker.
  uint32_t size = static_cast<uint32_t>(fits.packed.size());
  uint32_t unpacked = static_cast<uint32_t>(fits.bytes.size());
  EXPECT_FALSE(decodesInPlace(fits.packed.data(), size, unpacked + 1)) << "more to unpack";
  EXPECT_FALSE(decodesInPlace(fits.packed.data(), size - 1, unpacked)) << "no end marker";
  EXPECT_FALSE(decodesInPlace(fits.packed.data(), 7, unpacked)) << "a header cut short";
}

}  // namespace
