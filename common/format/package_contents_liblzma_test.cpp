// The contents of compressed packages whose blocks liblzma made, decoded as
// the stub decodes them (native builds only).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/codec/lzma2_decoder.h"
#include "common/file_operations.h"
#include "common/format/package_contents.h"
#include "common/reporter.h"
#include "tests/support/contents_reading.h"
#include "tests/support/liblzma_reference.h"
#include "tests/support/package_image.h"
#include "tests/support/reporter_reset.h"
#include "tests/support/sample_data.h"

namespace {

using testing_support::ImageBlock;
using testing_support::PackageImage;

std::string text(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// A block of liblzma's raw LZMA2 (after its x86 filter when asked), its
// dictionary property the least that holds the block.
ImageBlock liblzmaBlock(const std::string& bytes, bool x86) {
  uint8_t property = 0;
  uint32_t dictionary = 0;
  while (lzma2DictionarySize(property, &dictionary) && dictionary < bytes.size()) ++property;
  std::vector<uint8_t> packed =
      liblzmaEncode(std::vector<uint8_t>(bytes.begin(), bytes.end()), dictionary, x86);
  ImageBlock block;
  block.record.method = x86 ? BlockX86Lzma2 : BlockLzma2;
  block.record.dictionary = property;
  block.record.unpackedSize = static_cast<uint32_t>(bytes.size());
  block.record.packedSize = static_cast<uint32_t>(packed.size());
  block.packed = text(packed);
  return block;
}

class PackageContentsTest : public testing_support::CleanReporterTest {
 protected:
  std::vector<std::string> read(const std::string& package, uint32_t threads, uint32_t piece) {
    return testing_support::readContents(report, package, threads, piece);
  }
};

// Text, x86 code and bytes of no pattern, files across block borders, on one
// thread (the caller's), three and eight.
TEST_F(PackageContentsTest, DecodesLiblzmasBlocksOnAnyNumberOfThreads) {
  PackageImage image;
  image.files = {{"text.txt", "", text(sampleText(700000))},
                 {"empty", "", ""},
                 {"code.exe", "", text(sampleX86(900000))},
                 {"noise.bin", "", text(sampleRandom(300000))}};
  std::string all = image.contents();
  std::vector<ImageBlock> blocks;
  for (size_t at = 0, i = 0; at < all.size(); at += 250000, ++i) {
    blocks.push_back(liblzmaBlock(all.substr(at, 250000), i % 2 == 1));
  }
  image.compress(blocks);
  std::string package = image.bytes();
  for (uint32_t threads : {1u, 3u, 8u}) {
    for (uint32_t piece : {BufferSize, 4097u}) {
      std::vector<std::string> files = read(package, threads, piece);
      ASSERT_EQ(files.size(), image.files.size()) << threads << " " << report.message.c_str();
      for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_TRUE(files[i] == image.files[i].bytes) << threads << " " << piece << " " << i;
      }
    }
  }
}

// A stream liblzma accepts that resets its dictionary after its start would
// decode over its own bytes in place: refused where the reset comes, after
// the bytes before it.
TEST_F(PackageContentsTest, RefusesADictionaryResetAfterTheStart) {
  std::string first = text(sampleText(5000, 1)), second = text(sampleText(5000, 2));
  ImageBlock one = liblzmaBlock(first, false), two = liblzmaBlock(second, false);
  ImageBlock joined = one;
  joined.packed.pop_back();  // the end marker
  joined.packed += two.packed;
  joined.record.unpackedSize += two.record.unpackedSize;
  joined.record.packedSize = static_cast<uint32_t>(joined.packed.size());
  ReferenceResult reference = liblzmaDecode(reinterpret_cast<const uint8_t*>(joined.packed.data()),
                                            joined.packed.size(), 1 << 20, false, 1 << 20);
  ASSERT_TRUE(reference.done);
  EXPECT_EQ(text(reference.bytes), first + second);
  PackageImage image;
  image.files = {{"a", "", first + second}};
  image.compress({joined});
  std::vector<std::string> files = read(image.bytes(), 1, BufferSize);
  EXPECT_EQ(files, std::vector<std::string>{first});
  EXPECT_STREQ(report.message.c_str(), "Package damaged  package");
}

}  // namespace
