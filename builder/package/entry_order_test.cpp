/*
 * Tests the order and the borders between like files. The fixture writes small sources to a folder
 * of its own, since the sort reads their heads from disk, and lists the sorted result as folder
 * and file name for comparison. The borders need no files: likeBorder is told what is code and
 * looks only at names and sizes.
 */
#include "builder/package/entry_order.h"

#include <gtest/gtest.h>
#include <string.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/reporter_reset.h"
#include "tests/support/scoped_folder.h"

namespace {

using testing_support::ScopedFolder;

// An i386 executable's headers: an MZ header pointing to a PE header.
std::string executableHead() {
  std::string head(0x200, '\0');
  head[0] = 'M';
  head[1] = 'Z';
  // The offset of the PE header, little-endian: the low byte is 0x80 and the three zero bytes
  // after it complete it.
  head[0x3C] = static_cast<char>(0x80);
  // The length is given because the literal holds zero bytes and would otherwise end after "PE".
  head.replace(0x80, 6, std::string("PE\0\0\x4c\x01", 6));
  return head;
}

class EntryOrderTest : public testing_support::CleanReporterTest {
 protected:
  // Entries for (source name, folder, bytes), their sources written.
  std::vector<FileEntry> entries(
      const std::vector<std::pair<std::pair<std::string, std::string>, std::string>>& files) {
    std::vector<FileEntry> out;
    for (const auto& file : files) {
      FileEntry e = {};
      std::string path = folder.write(file.first.first, file.second);
      // One byte more than the path, to take its closing zero along.
      memcpy(e.name, path.c_str(), path.size() + 1);
      memcpy(e.folder, file.first.second.c_str(), file.first.second.size() + 1);
      e.size = static_cast<uint32_t>(file.second.size());
      out.push_back(e);
    }
    return out;
  }

  static std::vector<std::string> order(const std::vector<FileEntry>& list) {
    std::vector<std::string> names;
    for (const FileEntry& e : list) {
      std::string path = e.name;
      // A path without a separator is taken whole: npos + 1 is 0.
      names.push_back(std::string(e.folder) + path.substr(path.find_last_of("/\\") + 1));
    }
    return names;
  }

  // A member of the fixture, so that the sources are still there when the sort opens them after
  // entries() has returned.
  ScopedFolder folder;
};

TEST_F(EntryOrderTest, ExecutablesFirstThenByExtensionNameAndFolder) {
  std::string code = executableHead();
  std::vector<FileEntry> list = entries({
      {{"b.txt", "x\\"}, "text"},
      {{"Readme", "x\\"}, "no extension"},
      {{"zz.exe", "x\\"}, code},
      {{"A.TXT", "y\\"}, "upper"},
      {{"a.txt.gz", "x\\"}, "packed"},
      {{"aa.dll", "x\\"}, code},
      {{"notcode.dll", "x\\"}, "a DLL's name, no executable"},
      {{".profile", "x\\"}, "a dot file"},
      {{"a.txt", "x\\"}, "lower"},
  });
  // Both executables lead by name, whatever their extensions. Then come the files without an
  // extension ('.' sorts before 'r'), then dll, gz and txt. The two a.txt are both 5 bytes long
  // and differ only in case, so their folders decide.
  ASSERT_TRUE(orderLikeFilesTogether(report, list));
  EXPECT_EQ(order(list), (std::vector<std::string>{"x\\aa.dll", "x\\zz.exe", "x\\.profile",
                                                   "x\\Readme", "x\\notcode.dll", "x\\a.txt.gz",
                                                   "x\\a.txt", "y\\A.TXT", "x\\b.txt"}));
}

// Copies of a file under one name sit side by side, as files of one size.
TEST_F(EntryOrderTest, FilesOfOneNameBySizeThenFolder) {
  // Four files of one name need four source folders.
  for (const char* source : {"w1", "x1", "y1", "z1"}) {
    std::filesystem::create_directory(folder.path(source));
  }
  std::vector<FileEntry> list = entries({
      {{"z1/copyright", "z\\"}, "the GPL"},
      {{"x1/copyright", "x\\"}, "the GPL"},
      {{"y1/copyright", "y\\"}, "MIT"},
      {{"w1/copyright", "w\\"}, "the MIT licence"},
  });
  // The sizes are 3, 7, 7 and 15 bytes. The two of 7 are ordered by folder, so x comes before z
  // although z was listed first.
  ASSERT_TRUE(orderLikeFilesTogether(report, list));
  EXPECT_EQ(order(list), (std::vector<std::string>{"y\\copyright", "x\\copyright", "z\\copyright",
                                                   "w\\copyright"}));
}

// Some rows pin the order of the questions: kernel32 and user32 are of two families but one size,
// so they count as likely copies, while readme.txt and readme.html of one size are still of two
// kinds.
TEST(LikeBorder, TellsKindsFamiliesAndLikelyCopiesApart) {
  constexpr LikeBorder N = LikeBorder::None, A = LikeBorder::Alike, F = LikeBorder::Family,
                       K = LikeBorder::Kind;
  struct Side {
    const char* name;  // the source path
    bool code;
    uint32_t size;
  };
  struct Case {
    Side before, after;
    LikeBorder border;
  } cases[] = {
      {{"w/msvcr100.dll", true, 10}, {"w/msvcr71.dll", true, 20}, A},
      {{"w/msvcr120.dll", true, 10}, {"w/MSVCR120_APP.DLL", true, 20}, A},
      {{"w/d3dx9_43.dll", true, 10}, {"w/d3dx10_33.dll", true, 20}, A},
      {{"w/msvcr71.dll", true, 10}, {"w/mfc42.dll", true, 20}, F},
      {{"w/msvcr71.dll", true, 10}, {"w/mfc42.exe", true, 20}, F},
      {{"w/kernel32.dll", true, 10}, {"w/user32.dll", true, 10}, N},
      {{"a/copyright", false, 10}, {"b/copyright", false, 10}, N},
      {{"a/copyright", false, 10}, {"b/copyright", false, 20}, A},
      {{"a/changes.txt", false, 10}, {"a/readme.txt", false, 20}, F},
      {{"a/readme.txt", false, 10}, {"a/readme.html", false, 10}, K},
      {{"a/.profile", false, 10}, {"a/readme", false, 20}, F},
      {{"w/zlib1.dll", true, 10}, {"a/zlib1.dll", false, 10}, K},
  };
  for (const Case& c : cases) {
    FileEntry before = {}, after = {};
    strcpy(before.name, c.before.name);
    strcpy(after.name, c.after.name);
    before.size = c.before.size;
    after.size = c.after.size;
    EXPECT_EQ(likeBorder(before, c.before.code, after, c.after.code), c.border)
        << c.before.name << " | " << c.after.name;
  }
}

TEST_F(EntryOrderTest, SourceThatCannotBeReadStopsIt) {
  std::vector<FileEntry> list = entries({{{"a.txt", ""}, "a"}});
  // Changed after the source was written, so the path names a file that does not exist.
  strcat(list[0].name, ".gone");
  EXPECT_FALSE(orderLikeFilesTogether(report, list));
  EXPECT_TRUE(report.error);
}

}  // namespace
