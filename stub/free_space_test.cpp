/*
 * Checks the tally of bytes per volume and the free-space verdict without touching real drives.
 * fakeQuery answers from the table `freeAt` and logs each question in `asked`, so the tests can
 * tell which volumes were queried, in what order and where the check stopped. Both are globals,
 * because the query is a plain function pointer that carries no state; SetUp clears them for each
 * test.
 */
#include "stub/free_space.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/msg_inf_err.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::entryOf;
using testing_support::PackedFile;

// The free space each place reports; places not listed cannot be queried.
std::map<std::u16string, uint64_t> freeAt;
std::vector<std::u16string> asked;

bool fakeQuery(const char16_t* where, uint64_t* out) {
  asked.push_back(where);
  auto found = freeAt.find(where);
  if (found == freeAt.end()) return false;
  *out = found->second;
  return true;
}

// Overwrites the size, so an entry can claim nearly 4 GiB without any contents behind it.
FileEntry sized(const std::string& folder, uint32_t size) {
  FileEntry entry = entryOf(PackedFile{"f.bin", folder, ""});
  entry.size = size;
  return entry;
}

using Totals = std::vector<std::pair<std::string, uint64_t>>;

class FreeSpaceTest : public testing::Test {
 protected:
  void SetUp() override {
    testing_support::resetReporter();
    freeAt.clear();
    asked.clear();
  }
  void TearDown() override { testing_support::resetReporter(); }

  // Keeps the drive text and the sum, in order of first appearance; a share shows as an empty
  // drive.
  Totals tally(const char16_t* current) {
    RecordList<DriveTotal> totals;
    tallyDrives(entries, 0, current, &totals);
    Totals out;
    for (const DriveTotal& t : totals) out.push_back({t.drive, t.total});
    return out;
  }
  bool check(const char16_t* current) { return checkFreeSpace(entries, 0, current, fakeQuery); }

  RecordList<FileEntry> entries;
};

TEST_F(FreeSpaceTest, TotalsAreSixtyFourBitsWide) {
  entries.append(sized("", 0xFFFFFFFFu));
  entries.append(sized("", 0xFFFFFFFFu));
  // Twice 0xFFFFFFFF is 0x1FFFFFFFE; a 32-bit sum would wrap to 0xFFFFFFFE. One free byte less
  // must fail below, and the exact amount must pass.
  EXPECT_EQ(tally(u"C:\\work"), (Totals{{"C:", 0x1FFFFFFFEull}}));

  freeAt[u"C:\\"] = 0x1FFFFFFFDull;
  EXPECT_FALSE(check(u"C:\\work"));
  EXPECT_STREQ(reporter.message.c_str(), "There is not enough space on  C:");

  testing_support::resetReporter();
  freeAt[u"C:\\"] = 0x1FFFFFFFEull;
  EXPECT_TRUE(check(u"C:\\work"));
  EXPECT_FALSE(reporter.error);
}

TEST_F(FreeSpaceTest, UnknownFreeSpaceStopsAtThatDrive) {
  entries.append(sized("", 10));
  entries.append(sized("D:\\", 10));
  EXPECT_FALSE(check(u"Q:\\"));
  EXPECT_STREQ(reporter.message.c_str(),
               "It is impossible to determine the amount of free disk space on  Q:");
  // The first entry counts on the current drive Q:, which has no answer, so D: is not asked.
  EXPECT_EQ(asked, std::vector<std::u16string>{u"Q:\\"});
}

TEST_F(FreeSpaceTest, EmptyListAsksNothing) {
  EXPECT_TRUE(check(u"C:\\"));
  EXPECT_TRUE(asked.empty());
}

TEST_F(FreeSpaceTest, DrivesMeetWithoutRegardToCase) {
  entries.append(sized("d:\\one\\", 5));
  entries.append(sized("sub\\", 7));
  entries.append(sized("D:\\two\\", 11));
  entries.append(sized("", 13));
  entries.append(sized("E:\\", 17));
  // d: gets 5 + 11 = 16 and c: gets 7 + 13 = 20. Each volume keeps the spelling that named it
  // first.
  EXPECT_EQ(tally(u"c:\\here"), (Totals{{"d:", 16}, {"c:", 20}, {"E:", 17}}));

  // d: has exactly enough and c: more, so the check gets as far as E:, which lacks one byte of its
  // 17.
  freeAt = {{u"d:\\", 16}, {u"c:\\", 100}, {u"E:\\", 16}};
  EXPECT_FALSE(check(u"c:\\here"));
  EXPECT_EQ(asked, (std::vector<std::u16string>{u"d:\\", u"c:\\", u"E:\\"}));
  EXPECT_STREQ(reporter.message.c_str(), "There is not enough space on  E:");
}

// A package started from a full drive (or a CD) installs into the current folder.
TEST_F(FreeSpaceTest, FoldersWithoutDriveCountOnTheCurrentFolder) {
  entries.append(sized("", 5));
  entries.append(sized("sub\\", 7));
  entries.append(sized("\\rooted\\", 11));
  // All three count on D:, where 5 + 7 + 11 = 23 just fits. The full C: must not be asked at all.
  freeAt = {{u"C:\\", 0}, {u"D:\\", 23}};
  EXPECT_TRUE(check(u"D:\\work\\here"));
  EXPECT_EQ(asked, std::vector<std::u16string>{u"D:\\"});
}

TEST_F(FreeSpaceTest, SharesAreAskedAtTheirRoot) {
  entries.append(sized("", 5));
  entries.append(sized("\\\\host\\data\\new\\deeper\\", 7));
  entries.append(sized("\\\\HOST\\Data\\", 11));
  entries.append(sized("//other/pub/x/", 13));
  // The two spellings of one share meet at 7 + 11 = 18 under the first of them. A root written
  // with slashes keeps them and gets a closing backslash.
  freeAt = {{u"\\\\srv\\pub\\", 5}, {u"\\\\host\\data\\", 18}, {u"//other/pub\\", 13}};
  EXPECT_TRUE(check(u"\\\\srv\\pub\\setup"));
  EXPECT_EQ(asked, (std::vector<std::u16string>{u"\\\\srv\\pub\\", u"\\\\host\\data\\",
                                                u"//other/pub\\"}));
}

TEST_F(FreeSpaceTest, CurrentFolderWithoutDriveIsAskedItself) {
  entries.append(sized("/srv/one/", 5));
  entries.append(sized("", 7));
  // A single leading separator names neither drive nor share, so both entries fall to the empty
  // place: 5 + 7 = 12.
  EXPECT_EQ(tally(u"/home/me"), (Totals{{"", 12}}));
  freeAt[u""] = 12;
  EXPECT_TRUE(check(u"/home/me"));
  EXPECT_EQ(asked, std::vector<std::u16string>{u""});
}

}  // namespace
