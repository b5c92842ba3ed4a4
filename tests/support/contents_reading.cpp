/*
 * Reads a package back in two passes: judgePackage walks the bytes, handing each entry's size and
 * each block record to a local sink and filling the layout, and PackageContents then decodes the
 * files one after another from that layout and those blocks.
 */
#include "tests/support/contents_reading.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/format/package_contents.h"

namespace testing_support {

std::vector<std::string> readContents(Reporter& report, const std::string& package,
                                      uint32_t threads, uint32_t piece) {
  MemorySource source(reinterpret_cast<const uint8_t*>(package.data()), package.size());
  struct Records : RecordSink {
    void setting(const SettingRecord&) override {}
    void entry(const FileEntry& entry) override { sizes.push_back(entry.size); }
    void block(const BlockRecord& block) override { blocks.push_back(block); }
    std::vector<BlockRecord> blocks;
    std::vector<uint32_t> sizes;
  } records;
  PackageLayout layout;
  EXPECT_EQ(judgePackage(source, &records, &layout), Fault::None);
  PackageContents contents(report, source, layout, records.blocks.data(), threads);
  std::vector<std::string> files;
  for (uint32_t size : records.sizes) {
    // Added before ready() is asked, so that a file whose contents fail at once still has its
    // (empty) string in the result.
    files.emplace_back();
    if (!contents.ready(size)) return files;
    for (uint32_t got = 0, done = 0; done < size; done += got) {
      const uint8_t* bytes = contents.next(std::min(piece, size - done), &got);
      if (!bytes) return files;
      files.back().append(reinterpret_cast<const char*>(bytes), got);
    }
  }
  return files;
}

}  // namespace testing_support
