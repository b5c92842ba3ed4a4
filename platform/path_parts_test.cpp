/*
 * Checks folderOf and isAbsolutePath against tables with an expected answer for each system, and
 * joinedPath by single cases. The separator that std::filesystem prefers picks the column at run
 * time, so the same rows serve both builds. A row that fails prints its path, and the loop goes
 * on.
 */
#include "platform/path_parts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(FolderOf, KeepsDriveAndFolderThroughTheLastSeparator) {
  const bool windows = std::filesystem::path::preferred_separator == '\\';
  const std::string longFolder(300, 'd');  // past what splitPath holds
  struct Case {
    std::string path;
    std::string posix;
    std::string windows;
  };
  // On POSIX a back slash and a colon are plain characters of a name: "C:\dir\file" has no folder
  // there, and "dir\sub/file" splits at its "/" alone.
  const Case cases[] = {
      {"file.txt", "", ""},
      {"dir/file.txt", "dir/", "dir/"},
      {"/file", "/", "/"},
      {"a/b/", "a/b/", "a/b/"},
      {"a.b/c", "a.b/", "a.b/"},
      {longFolder + "/f", longFolder + "/", longFolder + "/"},
      {"dir\\sub/file", "dir\\sub/", "dir\\sub/"},
      {"C:file", "", "C:"},
      {"C:\\dir\\file", "", "C:\\dir\\"},
      {"\\\\server\\share\\file", "", "\\\\server\\share\\"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::folderOf(c.path), windows ? c.windows : c.posix) << c.path;
  }
}

TEST(AbsolutePath, TellsWhatDoesNotStartAtTheCurrentFolder) {
  const bool windows = std::filesystem::path::preferred_separator == '\\';
  struct Case {
    const char* path;
    bool posix;
    bool windows;
  };
  // "C:setup.exe" counts as absolute on Windows because it names a drive, though no separator
  // follows.
  const Case cases[] = {
      {"setup.exe", false, false},    {"out/setup.exe", false, false},
      {"../setup.exe", false, false}, {"/tmp/setup.exe", true, true},
      {"\\setup.exe", false, true},   {"C:\\out\\setup.exe", false, true},
      {"C:setup.exe", false, true},   {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::isAbsolutePath(c.path), windows ? c.windows : c.posix) << c.path;
  }
  const std::string separator = windows ? "\\" : "/";
  EXPECT_EQ(platform::joinedPath("out", "a.exe"), "out" + separator + "a.exe");
  // A "/" that ends the folder is enough on Windows too; no back slash is added.
  EXPECT_EQ(platform::joinedPath("out/", "a.exe"), "out/a.exe");
  EXPECT_EQ(platform::joinedPath("", "a.exe"), "a.exe");
}

}  // namespace
