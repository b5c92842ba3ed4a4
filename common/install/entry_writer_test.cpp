#include "common/install/entry_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "common/file_operations.h"
#include "platform/file_status.h"
#include "platform/output_file.h"
#include "platform/wide_text.h"
#include "tests/support/package_image.h"
#include "tests/support/reporter_reset.h"
#include "tests/support/scoped_folder.h"

namespace {

using testing_support::entryOf;
using testing_support::PackedFile;
using testing_support::ScopedFolder;

struct Quiet : WriteObserver {
  void created() override {}
  void wrote(uint32_t) override {}
};

std::u16string wide(const std::string& path) {
  char16_t out[1024];
  return platform::widen(path.c_str(), 0, out, 1024) ? out : u"";
}

bool exists(const std::string& path) {
  platform::FileStatus status;
  return platform::queryStatus(path.c_str(), &status) == 0;
}

class EntryWriterTest : public testing_support::CleanReporterTest {
 protected:
  // Writes a file of `size` bytes at `path` out of a package holding `held` of them.
  bool write(const std::string& path, uint32_t size, uint32_t held, uint32_t attributes = 0x20) {
    std::string bytes(held, 'b');
    MemorySource source(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    FileEntry entry = entryOf(PackedFile{"f", "", "", 1700000000, attributes});
    entry.size = size;
    Quiet quiet;
    PackageLayout stored;
    PackageContents contents(report, source, stored, nullptr, 1);
    return writeEntryFile(contents, entry, wide(path).c_str(), path.c_str(), quiet);
  }

  ScopedFolder folder;
};

// A file cut short would pass for the whole one: what a failed write made goes.
TEST_F(EntryWriterTest, FailedWriteLeavesNoFileBehind) {
  struct Case {
    const char* what;
    const char* before;  // the file there already; null for none
    uint32_t attributes;
  };
  const Case cases[] = {
      {"a new file", nullptr, 0x20},
      {"a new read-only file", nullptr, 0x21},
      {"a file it replaced", "an older whole file", 0x20},
  };
  for (const Case& c : cases) {
    testing_support::resetReporter(report);
    std::string path = folder.path(c.what);
    if (c.before) folder.write(c.what, c.before);
    EXPECT_FALSE(write(path, 2 * BufferSize, BufferSize + 1, c.attributes)) << c.what;
    EXPECT_STREQ(report.message.c_str(), "Error reading file package") << c.what;
    EXPECT_FALSE(exists(path)) << c.what;
  }
  EXPECT_TRUE(write(folder.path("whole"), BufferSize + 1, BufferSize + 1));
  EXPECT_EQ(ScopedFolder::read(folder.path("whole")), std::string(BufferSize + 1, 'b'));
}

TEST_F(EntryWriterTest, DeviceThatRefusesTheBytesStays) {
  if (testing_support::separator() == '\\') GTEST_SKIP() << "needs /dev/full";
  EXPECT_FALSE(write("/dev/full", 3, 3));
  EXPECT_STREQ(report.message.c_str(), "Error wtite in file: /dev/full");
  EXPECT_TRUE(exists("/dev/full"));
}

}  // namespace
