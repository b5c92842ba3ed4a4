#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "platform/file_replace.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::ScopedFolder;

const std::string NewContent = "MZ rebuilt, longer than the earlier bytes";

bool replace(const std::string& path) {
  return platform::replaceContent(path.c_str(), reinterpret_cast<const uint8_t*>(NewContent.data()),
                                  NewContent.size());
}

long filesIn(const ScopedFolder& folder) {
  namespace fs = std::filesystem;
  return std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator());
}

TEST(ReplaceContentTest, RewritesTheWholeFileAndKeepsItsMode) {
  // Read-only too: the bytes go in through the file as it was opened.
  for (mode_t mode : {0644, 0755, 0600, 0444}) {
    ScopedFolder folder;
    std::string path = folder.write("setup.exe", "earlier bytes");
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
    EXPECT_TRUE(replace(path)) << std::oct << mode;
    EXPECT_EQ(ScopedFolder::read(path), NewContent) << std::oct << mode;
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << mode;
    EXPECT_EQ(filesIn(folder), 1) << "nothing left beside it, mode " << std::oct << mode;
  }
}

TEST(ReplaceContentTest, MissingFileIsNotMade) {
  ScopedFolder folder;
  EXPECT_FALSE(replace(folder.path("setup.exe")));
  EXPECT_EQ(filesIn(folder), 0);
}

}  // namespace
