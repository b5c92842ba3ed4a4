#include "common/install/entry_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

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

// What the folder holds, temporary names too, in name order.
std::vector<std::string> names(const ScopedFolder& folder) {
  std::vector<std::string> out;
  for (const auto& item : std::filesystem::directory_iterator(folder.path()))
    out.push_back(item.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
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
    bool written = writeEntryFile(contents, entry, wide(path).c_str(), 0, path.c_str(), quiet);
    platform::endOutputs();  // as the run's end does
    return written;
  }

  ScopedFolder folder;
};

// A file cut short would pass for the whole one: what a failed write made
// goes, and a file it was to replace stays as it was.
TEST_F(EntryWriterTest, FailedWriteLeavesTheEarlierFileWhole) {
  struct Case {
    const char* what;
    const char* before;  // the file there already; null for none
    uint32_t attributes;
    uint32_t beforeBits;
  };
  const Case cases[] = {
      {"a new file", nullptr, 0x20, 0},
      {"a new read-only file", nullptr, 0x21, 0},
      {"a file it replaces", "an older whole file", 0x20, 0x20},
      {"a read-only file it replaces", "an older read-only file", 0x20, 0x21},
  };
  for (const Case& c : cases) {
    testing_support::resetReporter(report);
    std::string path = folder.path(c.what);
    if (c.before) {
      folder.write(c.what, c.before);
      platform::setFileBits(wide(path).c_str(), c.beforeBits);
    }
    EXPECT_FALSE(write(path, 2 * BufferSize, BufferSize + 1, c.attributes)) << c.what;
    EXPECT_STREQ(report.message.c_str(), "Error reading file package") << c.what;
    EXPECT_EQ(exists(path), c.before != nullptr) << c.what;
    if (c.before) {
      EXPECT_EQ(ScopedFolder::read(path), c.before) << c.what;
      EXPECT_EQ(platform::fileBits(wide(path).c_str()) & 0x01, c.beforeBits & 0x01) << c.what;
      platform::setFileBits(wide(path).c_str(), 0x20);  // writable again, for the clean-up
    }
    EXPECT_EQ(names(folder),
              c.before ? std::vector<std::string>{c.what} : std::vector<std::string>{})
        << c.what;
    if (c.before) std::filesystem::remove(path);
  }
  EXPECT_TRUE(write(folder.path("whole"), BufferSize + 1, BufferSize + 1));
  EXPECT_EQ(ScopedFolder::read(folder.path("whole")), std::string(BufferSize + 1, 'b'));
}

// Read-only, hidden or system, the earlier file gives way to the whole new one,
// which gets its own bits and time.
TEST_F(EntryWriterTest, ReplacesAnEarlierFileWhateverItsBits) {
  const uint32_t bits[] = {0x20, 0x21, 0x23, 0x25, 0x27};
  for (uint32_t before : bits) {
    testing_support::resetReporter(report);
    std::string path = folder.path("again.txt");
    folder.write("again.txt", "the earlier, longer copy");
    platform::setFileBits(wide(path).c_str(), before);
    EXPECT_TRUE(write(path, 3, 3, 0x21)) << before << ": " << report.message.c_str();
    EXPECT_EQ(ScopedFolder::read(path), "bbb") << before;
    EXPECT_EQ(platform::fileBits(wide(path).c_str()) & 0x01, 0x01u) << before;
    platform::FileStatus status;
    ASSERT_EQ(platform::queryStatus(path.c_str(), &status), 0);
    EXPECT_EQ(status.modified, 1700000000) << before;
    EXPECT_EQ(names(folder), std::vector<std::string>{"again.txt"}) << before;
    platform::setFileBits(wide(path).c_str(), 0x20);
  }
}

// A device is no file to put another in place of.
TEST_F(EntryWriterTest, DeviceStaysUnwritten) {
  if (testing_support::separator() == '\\') GTEST_SKIP() << "needs /dev/full";
  EXPECT_FALSE(write("/dev/full", 3, 3));
  EXPECT_STREQ(report.message.c_str(), "File not create  /dev/full");
  EXPECT_TRUE(exists("/dev/full"));
}

}  // namespace
