/*
 * Runs FileSearch over real files in a scoped folder and checks which names it yields, what it
 * reports and that no handle stays open. Results are sorted before comparison, because the search
 * promises no order. The reporter is shared within a test, so the tests that loop over cases reset
 * it before each one.
 */
#include "builder/files/file_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/reporter.h"
#include "tests/support/reporter_reset.h"
#include "tests/support/scoped_folder.h"

namespace {

using testing_support::ScopedFolder;
using testing_support::separator;

class FileSearchTest : public testing_support::CleanReporterTest {
 protected:
  ScopedFolder folder;
};

// A star in a folder's name does not make the path a pattern: only the last level counts.
TEST(HasWildcards, LooksAtNameAndExtensionOnly) {
  std::string sep(1, separator());
  struct Case {
    std::string path;
    bool wild;
  };
  const Case cases[] = {
      {"dir*" + sep + "file.txt", false},
      {"dir" + sep + "*.txt", true},
      {"dir" + sep + "file.t?t", true},
      {"file.txt", false},
      {"*", true},
  };
  for (const Case& c : cases) EXPECT_EQ(hasWildcards(c.path.c_str()), c.wild) << c.path;
}

TEST_F(FileSearchTest, SearchSkipsFoldersAndListsFiles) {
  folder.write("a.txt", "a");
  folder.write("b.txt", "bb");
  folder.write("other.dat", "");
  // This folder matches the pattern by name and must still be left out.
  std::filesystem::create_directory(folder.path("c.txt"));
  std::string pattern = folder.path("*.txt");

  FileSearch search(report);
  std::vector<std::string> found;
  for (bool more = search.findFirst(pattern.c_str()); more; more = search.findNext()) {
    found.push_back(search.fileName.c_str());
  }
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{folder.path("a.txt"), folder.path("b.txt")}));
  EXPECT_FALSE(report.error);
  // Running to the end closes the search by itself, before the destructor.
  EXPECT_EQ(search.findHandle, platform::NoSearch);
}

// The same table holds for the system's search on Windows and ours elsewhere.
TEST_F(FileSearchTest, SearchMatchesAsWindowsDoes) {
  for (const char* name :
       {"a.txt", "B.TXT", "noext", "data[1].bin", "data1.bin", "d", "x.y.z", "ab"}) {
    folder.write(name, name);
  }
  const struct {
    const char* pattern;
    std::vector<std::string> names;  // sorted
  } cases[] = {
      {"*.*", {"B.TXT", "a.txt", "ab", "d", "data1.bin", "data[1].bin", "noext", "x.y.z"}},
      {"*.TXT", {"B.TXT", "a.txt"}},
      {"data[1]*", {"data[1].bin"}},
      {"?", {"d"}},
      {"??", {"ab"}},
      {"*.y.*", {"x.y.z"}},
      {"D*.BIN", {"data1.bin", "data[1].bin"}},
      {"*b*", {"B.TXT", "ab", "data1.bin", "data[1].bin"}},
  };
  for (const auto& c : cases) {
    testing_support::resetReporter(report);
    FileSearch search(report);
    std::vector<std::string> found;
    std::string pattern = folder.path(c.pattern);
    for (bool more = search.findFirst(pattern.c_str()); more; more = search.findNext()) {
      // Cuts the folder off, leaving the bare name to compare.
      found.push_back(std::string(search.fileName.c_str()).substr(folder.path().size()));
    }
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, c.names) << c.pattern;
  }
}

TEST_F(FileSearchTest, SearchFailures) {
  // Serves two cases: as the only match of "*.dir", and as a folder with nothing in it.
  std::filesystem::create_directory(folder.path("only.dir"));
  struct Case {
    std::string pattern;
    const char* message;  // nullptr: nothing recorded
  };
  const Case cases[] = {
      {folder.path("*.none"), "File not found "},
      {folder.path("*.dir"), "Directory empty "},
      // "." and ".." match a bare star: a folder without files is empty, not unmatched.
      {folder.path("only.dir") + testing_support::separator() + "*", "Directory empty "},
      {folder.path("plain.txt"), nullptr},
  };
  for (const Case& c : cases) {
    testing_support::resetReporter(report);
    FileSearch search(report);
    EXPECT_FALSE(search.findFirst(c.pattern.c_str())) << c.pattern;
    EXPECT_EQ(search.findHandle, platform::NoSearch);
    if (c.message) {
      // The recorded text has two spaces before the pattern: one ends the message itself, the
      // other is put in when the pattern is joined to it.
      EXPECT_STREQ(report.message.c_str(), (std::string(c.message) + " " + c.pattern).c_str());
    } else {
      EXPECT_FALSE(report.error);
      // A plain path is no failure, but it leaves no file name behind either, so the caller has to
      // handle it without the search.
      EXPECT_TRUE(search.fileName.empty());
    }
  }
}

}  // namespace
