/*
 * Writes made-up images to real files and reads them back, so no real stub is needed.
 */
#include "builder/files/stub_copy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/reporter.h"
#include "tests/support/reporter_reset.h"
#include "tests/support/scoped_folder.h"

namespace {

using testing_support::ScopedFolder;
using testing_support::separator;

class StubCopyTest : public testing_support::CleanReporterTest {
 protected:
  ScopedFolder folder;
};

TEST_F(StubCopyTest, WriteStubWritesEveryBlock) {
  // Sizes around the block limit: nothing, part of a block, exactly one, one byte more and several
  // full ones.
  for (uint32_t size : {0u, 100u, BufferSize, BufferSize + 1, 3 * BufferSize}) {
    std::vector<unsigned char> image(size);
    // The second term shifts the pattern every 4096 bytes, so that a block written twice or out of
    // place would show.
    for (uint32_t i = 0; i < size; ++i) image[i] = static_cast<unsigned char>(i * 7 + i / 4096);
    std::string path = folder.path("stub.exe");
    FileOperations ops(report);
    ops.createWrite(path.c_str());
    writeStub(ops, {image.data(), size});
    ASSERT_NE(ops.file, nullptr);
    EXPECT_EQ(ops.length, 0u);
    // Closed first, so that reading back sees the whole file.
    ops.close();
    std::string written = ScopedFolder::read(path);
    EXPECT_EQ(written, std::string(image.begin(), image.end())) << size;
  }
  EXPECT_FALSE(report.error);
}

TEST_F(StubCopyTest, StubIntoMissingParentWritesNothing) {
  std::string sep(1, separator());
  std::string path = folder.path("x" + sep + "y" + sep + "stub.exe");
  unsigned char byte = 1;
  FileOperations ops(report);
  ops.createWrite(path.c_str());
  // The file stays null when its folder is missing, so writing is skipped.
  if (ops.file) writeStub(ops, {&byte, 1});
  EXPECT_EQ(ops.file, nullptr);
  EXPECT_TRUE(report.error);
}

}  // namespace
