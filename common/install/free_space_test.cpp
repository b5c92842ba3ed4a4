#include "common/install/free_space.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/reporter.h"
#include "tests/support/reporter_reset.h"

namespace {

// Per folder the identity of its volume and the free bytes there; folders
// not listed cannot be asked.
std::map<std::u16string, std::pair<std::u16string, uint64_t>> volumes;
std::vector<std::u16string> asked;

bool fakeVolume(const char16_t* folder, platform::Volume* out) {
  asked.push_back(folder);
  auto found = volumes.find(folder);
  if (found == volumes.end()) return false;
  const std::u16string& identity = found->second.first;
  identity.copy(out->identity, identity.size());
  out->identity[identity.size()] = u'\0';
  out->free = found->second.second;
  return true;
}

// The folders `volumes` lists exist, each on its volume (a mount point
// where it differs from its parent's); any other is asked up to one that
// exists, as the system's query does.
bool fakeTree(const char16_t* folder, platform::Volume* out) {
  std::u16string level = folder;
  while (!level.empty() && !volumes.count(level)) {
    out->missing = level.size();
    level.pop_back();
    while (!level.empty() && level.back() != u'\\') level.pop_back();
  }
  bool known = fakeVolume(level.c_str(), out);
  asked.back() = folder;
  return known;
}

struct Bound {
  const char16_t* folder;
  uint64_t size;
};

class FreeSpaceTest : public testing::Test {
 protected:
  void SetUp() override {
    testing_support::resetReporter(report);
    volumes.clear();
    asked.clear();
  }
  void TearDown() override { testing_support::resetReporter(report); }

  Reporter report;

  // Adds each file in order, shown by its folder; "" when all fit, else the message.
  std::string check(const std::vector<Bound>& files, VolumeQuery query = fakeVolume) {
    FreeSpaceCheck room(report, query);
    for (const Bound& file : files) {
      std::string shown(file.folder, file.folder + std::char_traits<char16_t>::length(file.folder));
      if (!room.add(file.folder, shown.c_str(), file.size)) return report.message.c_str();
    }
    return "";
  }
};

TEST_F(FreeSpaceTest, EachVolumeHoldsWhatAllItsSpellingsAndFoldersTake) {
  volumes = {{u"\\\\?\\C:\\a\\", {u"vol-c", 30}},
             {u"c:\\b\\new\\", {u"vol-c", 30}},
             {u"C:\\mnt\\small\\", {u"vol-m", 5}},
             {u"D:\\", {u"vol-d", 10}}};
  struct Case {
    const char* what;
    std::vector<Bound> files;
    std::string message;
  };
  const Case cases[] = {
      {"exactly full", {{u"\\\\?\\C:\\a\\", 20}, {u"c:\\b\\new\\", 10}, {u"D:\\", 10}}, ""},
      {"two spellings of one volume, one byte too many",
       {{u"\\\\?\\C:\\a\\", 20}, {u"D:\\", 1}, {u"c:\\b\\new\\", 11}},
       "There is not enough space on  c:\\b\\new\\"},
      {"a volume mounted inside a drive counts alone",
       {{u"C:\\mnt\\small\\", 6}, {u"\\\\?\\C:\\a\\", 1}},
       "There is not enough space on  C:\\mnt\\small\\"},
      {"the drive around a mount keeps its own room",
       {{u"C:\\mnt\\small\\", 5}, {u"\\\\?\\C:\\a\\", 30}},
       ""},
      {"an unknown volume names the folder asked",
       {{u"D:\\", 1}, {u"\\\\server\\share\\x\\", 1}, {u"C:\\mnt\\small\\", 100}},
       "It is impossible to determine the amount of free disk space on  \\\\server\\share\\x\\"},
  };
  for (const Case& c : cases) {
    testing_support::resetReporter(report);
    EXPECT_EQ(check(c.files), c.message) << c.what;
  }
}

TEST_F(FreeSpaceTest, TotalsAreSixtyFourBitsWide) {
  volumes = {{u"C:\\", {u"vol-c", 0x1FFFFFFFDull}}};
  EXPECT_EQ(check({{u"C:\\", 0xFFFFFFFFu}, {u"C:\\", 0xFFFFFFFFu}}),
            "There is not enough space on  C:\\");
  volumes[u"C:\\"].second = 0x1FFFFFFFEull;
  EXPECT_EQ(check({{u"C:\\", 0xFFFFFFFFu}, {u"C:\\", 0xFFFFFFFFu}}), "");
}

// Under Wine every question scans a folder: each folder asks once, however
// its files are spread (a compressed package's come with like files).
TEST_F(FreeSpaceTest, EachFolderAsksOnce) {
  volumes = {{u"", {u"vol-c", 100}}, {u"D:\\", {u"vol-d", 100}}};
  EXPECT_EQ(check({{u"", 1}, {u"", 1}, {u"D:\\", 1}, {u"D:\\", 1}, {u"", 1}}), "");
  EXPECT_EQ(asked, (std::vector<std::u16string>{u"", u"D:\\"}));
}

// More folders than the table has slots: those that share a slot ask again,
// and every file still counts on its own volume.
TEST_F(FreeSpaceTest, ManyFoldersCountOnTheirVolumes) {
  std::vector<std::u16string> folders;
  for (int i = 0; i < 6000; ++i) {
    std::string name = (i % 2 ? "C:\\f" : "D:\\f") + std::to_string(i) + "\\";
    folders.emplace_back(name.begin(), name.end());
    volumes[folders.back()] = {i % 2 ? u"vol-c" : u"vol-d", 6000};
  }
  std::vector<Bound> files;
  for (int round = 0; round < 2; ++round) {
    for (const std::u16string& f : folders) files.push_back({f.c_str(), 1});
  }
  EXPECT_EQ(check(files), "");
  EXPECT_LT(asked.size(), files.size());
  files.push_back({folders[1].c_str(), 1});
  EXPECT_EQ(check(files), "There is not enough space on  C:\\f1\\");
}

// A tree not made yet asks once, however its files are spread; what is not
// below its top still asks, a volume mounted on an existing folder among it.
TEST_F(FreeSpaceTest, FoldersBelowAMissingOneAskNothing) {
  volumes = {{u"C:\\t\\", {u"vol-c", 30}},
             {u"C:\\t\\ab\\", {u"vol-c", 30}},
             {u"C:\\t\\mnt\\", {u"vol-m", 5}}};
  struct Case {
    const char* what;
    std::vector<Bound> files;
    std::string message;
    std::vector<std::u16string> asked;
  };
  const Case cases[] = {
      {"one tree, files spread over it",
       {{u"C:\\t\\a\\x\\", 10},
        {u"C:\\t\\a\\", 10},
        {u"C:\\t\\a\\y\\z\\", 5},
        {u"C:\\t\\a\\x\\", 5}},
       "",
       {u"C:\\t\\a\\x\\"}},
      {"its files still count on the volume",
       {{u"C:\\t\\a\\x\\", 25}, {u"C:\\t\\a\\y\\", 6}},
       "There is not enough space on  C:\\t\\a\\y\\",
       {u"C:\\t\\a\\x\\"}},
      {"a name that only starts like the top is another folder",
       {{u"C:\\t\\a\\x\\", 1}, {u"C:\\t\\ab\\", 1}, {u"C:\\t\\a\\y\\", 1}},
       "",
       {u"C:\\t\\a\\x\\", u"C:\\t\\ab\\"}},
      {"a mount point beside a missing tree",
       {{u"C:\\t\\a\\", 1}, {u"C:\\t\\mnt\\new\\", 6}},
       "There is not enough space on  C:\\t\\mnt\\new\\",
       {u"C:\\t\\a\\", u"C:\\t\\mnt\\new\\"}},
      {"nothing exists above a folder",
       {{u"C:\\t\\a\\", 1}, {u"Q:\\a\\", 1}},
       "It is impossible to determine the amount of free disk space on  Q:\\a\\",
       {u"C:\\t\\a\\", u"Q:\\a\\"}},
  };
  for (const Case& c : cases) {
    testing_support::resetReporter(report);
    asked.clear();
    EXPECT_EQ(check(c.files, fakeTree), c.message) << c.what;
    EXPECT_EQ(asked, c.asked) << c.what;
  }
}

TEST_F(FreeSpaceTest, NothingToWriteAsksNothing) {
  EXPECT_EQ(check({}), "");
  EXPECT_TRUE(asked.empty());
}

}  // namespace
