/*
 * Builds real trees in a scoped folder and compares the walk's files, in order, with what was
 * written. The folders that could not be listed are checked apart from the files, since the walk
 * returns both and does not stop at the first trouble. Link tests run only off Windows.
 */
#include "builder/files/folder_tree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scoped_folder.h"

namespace {

using testing_support::ScopedFolder;

std::vector<std::string> pathsOf(const TreeWalk& walk) {
  std::vector<std::string> out;
  for (const TreeFile& file : walk.files) out.push_back(file.path);
  return out;
}

std::vector<std::string> foldersOf(const TreeWalk& walk) {
  std::vector<std::string> out;
  for (const TreeFile& file : walk.files) out.push_back(file.folder);
  return out;
}

// Byte order puts "." before "B", and capitals before small letters, so ".hidden" comes first and
// "b.txt" last. Folders are entered at their place among the files: everything below "a" precedes
// "b.txt". The empty folder leaves no trace.
TEST(FolderTree, DepthFirstInByteOrderWithHiddenFiles) {
  ScopedFolder top;
  for (const char* name : {"b.txt", "a/z.txt", "a/c/d.txt", "B/x.txt", ".hidden", "a/.h/e"}) {
    std::filesystem::path path = top.path(name);
    std::filesystem::create_directories(path.parent_path());
    // Each file holds its own relative name as content, which gives it a known size.
    top.write(path.lexically_relative(top.path("")).string(), name);
  }
  std::filesystem::create_directories(top.path("empty"));
  std::string sep(1, testing_support::separator());
  TreeWalk walk = walkTree(top.path(""));
  EXPECT_EQ(pathsOf(walk),
            (std::vector<std::string>{top.path(".hidden"), top.path("B" + sep + "x.txt"),
                                      top.path("a" + sep + ".h" + sep + "e"),
                                      top.path("a" + sep + "c" + sep + "d.txt"),
                                      top.path("a" + sep + "z.txt"), top.path("b.txt")}));
  // One entry per file, with backslashes even where the system's separator is a slash.
  EXPECT_EQ(foldersOf(walk), (std::vector<std::string>{"", "B\\", "a\\.h\\", "a\\c\\", "a\\", ""}));
  EXPECT_TRUE(walk.unread.empty());
  // The last file is "b.txt", whose content is its five-letter name.
  EXPECT_EQ(walk.files[5].found.size, 5u);
  // Named without its final separator, the same files.
  std::string bare = top.path("");
  bare.pop_back();
  EXPECT_EQ(pathsOf(walkTree(bare)), pathsOf(walk));
}

// Folders alone produce nothing, and being empty is not the same as being unread.
TEST(FolderTree, NothingBelowAnEmptyTree) {
  ScopedFolder top;
  std::filesystem::create_directories(top.path("a/b"));
  TreeWalk walk = walkTree(top.path(""));
  EXPECT_TRUE(walk.files.empty());
  EXPECT_TRUE(walk.unread.empty());
  EXPECT_TRUE(walk.tooLong.empty());
}

// The walk does not check its top beforehand: a missing one fails when listed and is noted like
// any other folder.
TEST(FolderTree, AMissingFolderIsUnread) {
  ScopedFolder top;
  TreeWalk walk = walkTree(top.path("missing"));
  EXPECT_TRUE(walk.files.empty());
  EXPECT_EQ(walk.unread.size(), 1u);
  EXPECT_FALSE(isFolderSource(top.path("missing")));
  EXPECT_TRUE(isFolderSource(top.path("")));
  EXPECT_FALSE(isFolderSource(top.write("f.txt", "f")));
}

// Levels are entered while a file could still fit an entry below them.
TEST(FolderTree, TooDeepFoldersAreNotEntered) {
  ScopedFolder top;
  // Three levels of 100 letters, each with a separator, add 303 characters to the top's path, well
  // past the limit of 260.
  std::string level(100, 'l');
  std::string deep = level + "/" + level + "/" + level;
  std::filesystem::create_directories(top.path(deep));
  top.write(level + "/near.txt", "n");
  TreeWalk walk = walkTree(top.path(""));
  EXPECT_EQ(pathsOf(walk).size(), 1u);
  // Just one, whatever the length of the top's path: the first folder to cross the limit is noted
  // and nothing below it is visited.
  ASSERT_EQ(walk.tooLong.size(), 1u);
  EXPECT_GE(walk.tooLong[0].size(), 260u);
}

#ifndef _WIN32
// Links to files are the files; links to folders, an ancestor among them, are not entered.
TEST(FolderTree, LinksToFoldersAreNotEntered) {
  ScopedFolder top;
  std::filesystem::create_directory(top.path("real"));
  top.write("real/file.txt", "real");
  // Following this link would lead back into the folder that holds it; following the next would
  // list the same file twice.
  std::filesystem::create_directory_symlink(top.path("real"), top.path("real/up"));
  std::filesystem::create_directory_symlink(top.path("real"), top.path("twin"));
  std::filesystem::create_symlink(top.path("real/file.txt"), top.path("link.txt"));
  // A link whose target is missing is not listed at all.
  std::filesystem::create_symlink(top.path("gone"), top.path("dangling.txt"));
  TreeWalk walk = walkTree(top.path(""));
  EXPECT_EQ(pathsOf(walk),
            (std::vector<std::string>{top.path("link.txt"), top.path("real/file.txt")}));
  // The size is that of the target's content, "real", not of the link.
  EXPECT_EQ(walk.files[0].found.size, 4u);
}
#endif

}  // namespace
