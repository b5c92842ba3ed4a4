// Compressed contents when memory runs short (native builds only: the
// address space is limited in a forked child).
#include <gtest/gtest.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "common/file_operations.h"
#include "common/format/package_contents.h"
#include "tests/support/address_space.h"
#include "tests/support/package_image.h"
#include "tests/support/reporter_reset.h"

namespace {

using testing_support::copiedBlock;
using testing_support::cutIntoBlocks;
using testing_support::PackageImage;

// Blocks of 8 MiB: far more than anything else takes meanwhile.
constexpr uint32_t Block = 8u << 20;
constexpr uint32_t Blocks = 5;

class PackageContentsMemoryTest : public testing_support::CleanReporterTest {
 protected:
  void SetUp() override {
    if (!testing_support::addressSpaceLimits()) GTEST_SKIP() << "AddressSanitizer";
    testing_support::mapBigAllocations();
    image.files = {{"a.bin", "", std::string(Block + 100, 'a')},
                   {"b.bin", "", std::string(3 * Block, 'b')},
                   {"c.bin", "", std::string(Block - 100, 'c')}};
    contents = image.contents();
    image.compress(cutIntoBlocks(contents, Block, copiedBlock));
    package = image.bytes();
    source = MemorySource(reinterpret_cast<const uint8_t*>(package.data()), package.size());
    ASSERT_EQ(judgePackage(source, nullptr, &layout), Fault::None);
    for (const auto& block : image.blocks) blocks.push_back(block.record);
  }

  // The slots, when every byte came out as it should, with `more` bytes of
  // address space to take; 100 when one did not.
  int slotsReading(size_t more) {
    testing_support::limitAddressSpace(more);
    PackageContents reader(report, source, layout, blocks.data(), 8);
    for (uint32_t done = 0, got = 0; done < contents.size(); done += got) {
      const uint8_t* bytes = reader.next(BufferSize, &got);
      if (!bytes || memcmp(bytes, contents.data() + done, got) != 0) return 100;
    }
    return static_cast<int>(reader.slots());
  }

  PackageImage image;
  std::string contents, package;
  MemorySource source{nullptr, 0};
  PackageLayout layout;
  std::vector<BlockRecord> blocks;
};

TEST_F(PackageContentsMemoryTest, DecodesOnFewerSlotsDownToOneThenHasNoMemory) {
  size_t slot = inPlaceSize(Block), rest = 4u << 20;
  EXPECT_EXIT(_exit(slotsReading(rest + Blocks * slot)), testing::ExitedWithCode(Blocks), "");
  for (int slots : {2, 1}) {
    EXPECT_EXIT(_exit(slotsReading(rest + slots * slot)), testing::ExitedWithCode(slots), "")
        << slots;
  }
  // outOfMemory() says so on the standard output.
  EXPECT_EXIT((dup2(2, 1), _exit(slotsReading(rest))), testing::ExitedWithCode(1),
              "^Not enough memory\n$");
}

}  // namespace
