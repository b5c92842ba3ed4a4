// Compressed contents taken chunk by chunk as the blocks decode, on the
// caller's thread and on workers, and where a block stops decoding.
#include "common/format/package_contents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/codec/branch_filters.h"
#include "common/file_operations.h"
#include "tests/support/contents_reading.h"
#include "tests/support/package_image.h"
#include "tests/support/reporter_reset.h"

namespace {

using testing_support::copiedBlock;
using testing_support::ImageBlock;
using testing_support::PackageImage;

// Calls (E8) every few bytes, about half with a target the x86 filter
// converts, bytes of no pattern between them.
std::string calls(size_t size, uint32_t seed) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) {
    seed = seed * 1103515245u + 12345u;
    uint8_t next = static_cast<uint8_t>(seed >> 16);
    bytes[i] = static_cast<char>(next % 7 == 0 ? 0xE8 : next % 5 == 0 ? (next & 1) * 0xFF : next);
  }
  return bytes;
}

// The stream `raw` in blocks of `block` bytes of copied chunks (64 KiB each),
// every other one filtered (its files hold what the filter makes of it), as
// files of `sizes` bytes and one with the rest.
PackageImage chunkedPackage(const std::string& raw, size_t block,
                            const std::vector<size_t>& sizes) {
  std::vector<ImageBlock> blocks;
  std::string unpacked;
  for (size_t at = 0; at < raw.size(); at += block) {
    std::string bytes = raw.substr(at, block);
    blocks.push_back(copiedBlock(bytes));
    if (blocks.size() % 2 == 0) {
      blocks.back().record.method = BlockX86Lzma2;
      unfilter(XzFilterX86, reinterpret_cast<uint8_t*>(&bytes[0]), bytes.size());
    }
    unpacked += bytes;
  }
  PackageImage image;
  size_t at = 0;
  for (size_t size : sizes) {
    image.files.push_back({"f" + std::to_string(at), "", unpacked.substr(at, size)});
    at += size;
  }
  image.files.push_back({"rest", "", unpacked.substr(at)});
  image.compress(blocks);
  return image;
}

// Blocks of 600,000 bytes, files across block, chunk and buffer borders.
PackageImage sample() {
  return chunkedPackage(calls(2500000, 1), 600000,
                        {1, 65535, 2, 0, 4 * 65536 + 3, BufferSize, 700000, 0, 1000});
}

class PackageContentsChunkTest : public testing_support::CleanReporterTest {};

// Pieces of odd sizes: the filter's last bytes of a buffer come again with
// the next one, and no piece takes more than a block has decoded.
TEST_F(PackageContentsChunkTest, HandsOverEveryByteAsTheChunksDecode) {
  PackageImage image = sample();
  std::string package = image.bytes();
  for (uint32_t threads : {1u, 2u, 3u, 8u}) {
    for (uint32_t piece : {BufferSize, 65537u, 4093u}) {
      testing_support::resetReporter(report);
      std::vector<std::string> files =
          testing_support::readContents(report, package, threads, piece);
      ASSERT_EQ(files.size(), image.files.size()) << threads << " " << report.message.c_str();
      for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_TRUE(files[i] == image.files[i].bytes) << threads << " " << piece << " " << i;
      }
    }
  }
}

// A chunk that does not decode stops the contents where it starts: the
// bytes before it come out, in its block as in the blocks before, and the
// failure shows on whichever thread decodes it.
TEST_F(PackageContentsChunkTest, StopsWhereADamagedChunkStarts) {
  constexpr size_t NoChunk = 100;  // the end marker, which the block's start shows
  struct Case {
    const char* what;
    size_t block;
    size_t chunk;  // of the block, 64 KiB each
  };
  const Case cases[] = {
      {"the first chunk", 0, 0},          {"a chunk mid-block", 0, 4},
      {"a filtered block's chunk", 1, 3}, {"the last chunk", 2, 9},
      {"an end marker", 2, NoChunk},      {"a later block's first chunk", 3, 0},
  };
  for (const Case& c : cases) {
    PackageImage image = sample();
    ImageBlock& block = image.blocks[c.block];
    block.packed[c.chunk == NoChunk ? block.packed.size() - 1 : c.chunk * (3 + 65536)] = 0x03;
    std::string package = image.bytes();
    std::string all = image.contents();
    size_t good = c.block * 600000 + (c.chunk == NoChunk ? 0 : c.chunk * 65536);
    for (uint32_t threads : {1u, 3u}) {
      testing_support::resetReporter(report);
      std::vector<std::string> files =
          testing_support::readContents(report, package, threads, 65537);
      std::string got;
      for (const std::string& file : files) got += file;
      EXPECT_STREQ(report.message.c_str(), "Package damaged  package") << c.what;
      // A filtered block's last bytes before the damage may wait for an
      // operand that never comes.
      size_t held = block.record.method == BlockX86Lzma2 ? 4 : 0;
      EXPECT_LE(got.size(), good) << c.what << " " << threads;
      EXPECT_GE(got.size() + held, good) << c.what << " " << threads;
      EXPECT_TRUE(got == all.substr(0, got.size())) << c.what << " " << threads;
    }
  }
}

// The contents closed wherever the caller stops, a block being taken, the
// blocks ahead decoding or failed: every worker ends and nothing leaks
// (the sanitizers' runs tell).
TEST_F(PackageContentsChunkTest, EndsCleanlyWhereverTheCallerStops) {
  PackageImage image = sample();
  image.blocks[2].packed[3 * (3 + 65536)] = 0x03;
  std::string package = image.bytes();
  MemorySource source(reinterpret_cast<const uint8_t*>(package.data()), package.size());
  struct Blocks : RecordSink {
    void setting(const SettingRecord&) override {}
    void entry(const FileEntry&) override {}
    void block(const BlockRecord& block) override { list.push_back(block); }
    std::vector<BlockRecord> list;
  } blocks;
  PackageLayout layout;
  ASSERT_EQ(judgePackage(source, &blocks, &layout), Fault::None);
  for (uint32_t threads : {1u, 8u}) {
    for (uint32_t stop : {0u, 1u, 300000u, 1300000u, 2500000u}) {
      testing_support::resetReporter(report);
      PackageContents contents(report, source, layout, blocks.list.data(), threads);
      uint32_t taken = 0;
      for (uint32_t got = 0; taken < stop && contents.next(stop - taken, &got); taken += got) {
      }
      EXPECT_EQ(taken, std::min(stop, 1200000u + 3 * 65536)) << threads;
    }
  }
}

}  // namespace
