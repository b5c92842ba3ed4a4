#include "stub/free_space.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/msg_inf_err.h"
#include "stub/package_fixture.h"
#include "tests/support/scoped_folder.h"

namespace {

using testing_support::entryOf;
using testing_support::PackedFile;

// The free space each place reports; places not listed cannot be queried.
std::map<std::string, uint64_t> freeAt;
std::vector<std::string> asked;

bool fakeQuery(const char* where, uint64_t* out) {
  asked.push_back(where);
  auto found = freeAt.find(where);
  if (found == freeAt.end()) return false;
  *out = found->second;
  return true;
}

FileEntry sized(const std::string& folder, uint32_t size) {
  FileEntry entry = entryOf(PackedFile{"f.bin", folder, ""});
  entry.size = size;
  return entry;
}

bool onWindows() { return testing_support::separator() == '\\'; }

class FreeSpaceTest : public testing::Test {
 protected:
  void SetUp() override {
    testing_support::resetReporter();
    freeAt.clear();
    asked.clear();
  }
  void TearDown() override { testing_support::resetReporter(); }

  std::vector<std::pair<std::string, uint64_t>> tally(const char* ownDrive) {
    RecordList<DriveTotal> totals;
    tallyDrives(entries, ownDrive, &totals);
    std::vector<std::pair<std::string, uint64_t>> out;
    for (const DriveTotal& t : totals) out.push_back({t.drive, t.total});
    return out;
  }

  RecordList<FileEntry> entries;
};

TEST_F(FreeSpaceTest, TotalsAreSixtyFourBitsWide) {
  entries.append(sized("", 0xFFFFFFFFu));
  entries.append(sized("", 0xFFFFFFFFu));
  using Totals = std::vector<std::pair<std::string, uint64_t>>;
  EXPECT_EQ(tally("C:"), (Totals{{"C:", 0x1FFFFFFFEull}}));

  freeAt["C:"] = 0x1FFFFFFFDull;
  EXPECT_FALSE(checkFreeSpace(entries, "C:", fakeQuery));
  EXPECT_STREQ(reporter.message.c_str(), "There is not enough space on  C:");

  testing_support::resetReporter();
  freeAt["C:"] = 0x1FFFFFFFEull;
  EXPECT_TRUE(checkFreeSpace(entries, "C:", fakeQuery));
  EXPECT_FALSE(reporter.error);
}

TEST_F(FreeSpaceTest, UnknownFreeSpaceStopsAtThatDrive) {
  entries.append(sized("", 10));
  EXPECT_FALSE(checkFreeSpace(entries, "Q:", fakeQuery));
  EXPECT_STREQ(reporter.message.c_str(),
               "It is impossible to determine the amount of free disk space on  Q:");
  EXPECT_EQ(asked, std::vector<std::string>{"Q:"});
}

TEST_F(FreeSpaceTest, EmptyListAsksNothing) {
  EXPECT_TRUE(checkFreeSpace(entries, "C:", fakeQuery));
  EXPECT_TRUE(asked.empty());
}

TEST_F(FreeSpaceTest, DrivesMeetWithoutRegardToCase) {
  if (!onWindows()) GTEST_SKIP() << "paths name no drives here";
  entries.append(sized("d:\\one\\", 5));
  entries.append(sized("sub\\", 7));
  entries.append(sized("D:\\two\\", 11));
  entries.append(sized("", 13));
  entries.append(sized("E:\\", 17));
  using Totals = std::vector<std::pair<std::string, uint64_t>>;
  EXPECT_EQ(tally("c:"), (Totals{{"d:", 16}, {"c:", 20}, {"E:", 17}}));

  freeAt = {{"d:", 16}, {"c:", 100}, {"E:", 16}};
  EXPECT_FALSE(checkFreeSpace(entries, "c:", fakeQuery));
  EXPECT_EQ(asked, (std::vector<std::string>{"d:", "c:", "E:"}));
  EXPECT_STREQ(reporter.message.c_str(), "There is not enough space on  E:");
}

TEST_F(FreeSpaceTest, WithoutDrivesTheFirstFolderIsAsked) {
  if (onWindows()) GTEST_SKIP() << "paths name drives here";
  entries.append(sized("/srv/one/", 5));
  entries.append(sized("", 7));
  using Totals = std::vector<std::pair<std::string, uint64_t>>;
  EXPECT_EQ(tally(""), (Totals{{"", 12}}));
  freeAt["/srv/one/"] = 12;
  EXPECT_TRUE(checkFreeSpace(entries, "", fakeQuery));
  EXPECT_EQ(asked, std::vector<std::string>{"/srv/one/"});
}

}  // namespace
