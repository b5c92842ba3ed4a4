// Blocks packed by liblzma, decoded by our own decoders, on both platforms.
#include "builder/package/block_packer.h"

#include <gtest/gtest.h>

#include "common/lzma2_decoder.h"
#include "common/x86_filter.h"
#include "tests/support/sample_data.h"

namespace {

std::vector<uint8_t> decoded(const std::vector<uint8_t>& packed, const PackedBlock& block,
                             size_t size) {
  uint32_t dictionary = 0;
  EXPECT_TRUE(lzma2DictionarySize(block.dictionary, &dictionary));
  Lzma2Decoder decoder;
  EXPECT_TRUE(decoder.start(dictionary));
  std::vector<uint8_t> out(size + 1);  // a byte more shows a block that would go on
  size_t inPos = 0, outPos = 0;
  EXPECT_EQ(decoder.decode(packed.data(), block.size, &inPos, out.data(), out.size(), &outPos),
            Lzma2Status::Done);
  EXPECT_EQ(inPos, block.size);
  out.resize(outPos);
  if (block.method == BlockX86Lzma2) {
    X86Decoder x86;
    x86.decode(out.data(), out.size());
  }
  return out;
}

TEST(BlockPacker, PacksWhatShrinksAndStoresTheRest) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool x86;
    BlockMethod method;
  } cases[] = {
      {"text", sampleText(300000), false, BlockLzma2},
      {"code, filtered", sampleX86(300000), true, BlockX86Lzma2},
      {"noise", sampleRandom(100000), false, BlockStored},
      {"noise, filtered", sampleRandom(100000), true, BlockStored},
      {"one byte", {7}, false, BlockStored},
  };
  for (const Case& c : cases) {
    uint32_t size = static_cast<uint32_t>(c.bytes.size());
    std::vector<uint8_t> out(size);
    PackedBlock block = packBlock(c.bytes.data(), size, c.x86, out.data(), size - 1);
    EXPECT_TRUE(block.done) << c.what;
    EXPECT_EQ(block.method, c.method) << c.what;
    if (block.method == BlockStored) {
      EXPECT_EQ(block.size, size) << c.what;
      EXPECT_EQ(block.dictionary, 0) << c.what;
      continue;
    }
    EXPECT_LT(block.size, size) << c.what;
    EXPECT_EQ(decoded(out, block, size), c.bytes) << c.what;
  }
}

TEST(BlockPacker, TheDictionaryFitsTheBlock) {
  std::vector<uint8_t> text = sampleText(1 << 20);
  std::vector<uint8_t> out(text.size());
  PackedBlock block =
      packBlock(text.data(), static_cast<uint32_t>(text.size()), false, out.data(), 1 << 20);
  uint32_t dictionary = 0;
  ASSERT_TRUE(lzma2DictionarySize(block.dictionary, &dictionary));
  EXPECT_EQ(dictionary, 1u << 20);
  EXPECT_LT(packerMemory(1 << 20), packerMemory(MaxBlockSize));
}

TEST(BlockPacker, TooLittleRoomStores) {
  std::vector<uint8_t> text = sampleText(100000);
  std::vector<uint8_t> out(text.size());
  PackedBlock block =
      packBlock(text.data(), static_cast<uint32_t>(text.size()), false, out.data(), 100);
  EXPECT_TRUE(block.done);
  EXPECT_EQ(block.method, BlockStored);
  EXPECT_EQ(block.size, text.size());
}

}  // namespace
