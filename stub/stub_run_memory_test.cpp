// The stub's run when memory runs short (native builds only: the address
// space is limited in a forked child).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "stub/stub_run.h"
#include "tests/support/address_space.h"
#include "tests/support/package_image.h"
#include "tests/support/recording_screen.h"
#include "tests/support/reporter_reset.h"
#include "tests/support/scoped_folder.h"

namespace {

using testing_support::PackageImage;
using testing_support::ScopedFolder;

bool plenty(const char16_t*, platform::Volume* out) {
  out->identity[0] = u'\0';
  out->free = UINT64_MAX;
  return true;
}

class StubRunMemoryTest : public testing_support::CleanReporterTest {};

// Without room for one block nothing is made; with room for one the files
// come out whole, decoded one block at a time.
TEST_F(StubRunMemoryTest, WritesNothingWithoutRoomForABlockAndAllWithRoomForOne) {
  if (!testing_support::addressSpaceLimits()) GTEST_SKIP() << "AddressSanitizer";
  testing_support::mapBigAllocations();
  constexpr uint32_t Block = 8u << 20;
  ScopedFolder package, target;
  PackageImage image;
  image.checked = true;
  std::string folder = target.path();
  image.files = {{"a.bin", folder, std::string(Block + 100, 'a')},
                 {"b.bin", folder, std::string(2 * Block, 'b')}};
  image.compress(
      testing_support::cutIntoBlocks(image.contents(), Block, testing_support::copiedBlock));
  std::string path = package.write("pkg.exe", image.bytes());
  testing_support::RecordingScreen screen;
  size_t rest = 4u << 20;
  EXPECT_EXIT((dup2(2, 1), testing_support::limitAddressSpace(rest),
               _exit(runStub(report, path.c_str(), screen, plenty))),
              testing::ExitedWithCode(1), "^Not enough memory\n$");
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  EXPECT_EXIT((testing_support::limitAddressSpace(rest + inPlaceSize(Block)),
               _exit(runStub(report, path.c_str(), screen, plenty))),
              testing::ExitedWithCode(0), "");
  for (const testing_support::PackedFile& file : image.files) {
    EXPECT_TRUE(ScopedFolder::read(folder + file.name) == file.bytes) << file.name;
  }
}

}  // namespace
