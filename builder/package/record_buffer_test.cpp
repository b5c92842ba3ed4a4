#include "builder/package/record_buffer.h"

#include <gtest/gtest.h>

#include <string>

#include "common/format/package_format.h"
#include "common/reporter.h"
#include "tests/support/reporter_reset.h"
#include "tests/support/scoped_folder.h"

namespace {

using testing_support::ScopedFolder;

uint64_t position(FileOperations& package) { return static_cast<uint64_t>(ftell(package.file)); }

// Where the file stands after each record: the buffer goes out only when the next
// record would not fit, and the last short one only when flushed.
TEST(RecordBuffer, FullBuffersThenTheRest) {
  Reporter report;
  struct Case {
    uint32_t size;
    uint32_t perBuffer;
  };
  const Case cases[] = {{SettingRecordSize, 5242}, {FileEntrySize, 481}};
  for (const Case& c : cases) {
    testing_support::resetReporter(report);
    ScopedFolder folder;
    std::string path = folder.path("records.bin");
    FileOperations package(report);
    package.allocBuffer();
    package.createWrite(path.c_str());
    ASSERT_NE(package.file, nullptr);
    std::string record(c.size, 'r');
    for (uint32_t i = 1; i <= c.perBuffer + 1; ++i) {
      appendRecord(package, record.data(), c.size);
      EXPECT_EQ(position(package), i < c.perBuffer ? 0 : uint64_t{c.perBuffer} * c.size) << i;
    }
    EXPECT_EQ(package.length, c.size);
    flushRecords(package);
    EXPECT_EQ(package.length, 0u);
    EXPECT_EQ(position(package), uint64_t{c.perBuffer + 1} * c.size);
    flushRecords(package);  // nothing left: no write
    EXPECT_EQ(position(package), uint64_t{c.perBuffer + 1} * c.size);
    package.close();
    EXPECT_EQ(ScopedFolder::read(path).size(), size_t{c.perBuffer + 1} * c.size);
    EXPECT_FALSE(report.error);
  }
}

}  // namespace
