/*
 * Checks on real files that `replaceContent` rewrites an open file in place and that a
 * `PendingFile` appears at its final name only through `commit`. The tests that finish a file
 * create it, fill it through a stream and commit it, then look at the content, the mode bits or
 * the folder's listing, where a leftover hidden name would show. Endings by signal run in a forked
 * child, so that the test process outlives them and can inspect what is left.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/file_replace.h"
#include "tests/support/scoped_folder.h"

namespace {

using testing_support::ScopedFolder;
using Made = platform::PendingFile::Made;

const std::string NewContent = "MZ rebuilt, longer than the earlier bytes";

// Directory iteration also yields names that begin with a dot, so a leftover ".sfx" file makes a
// comparison with the expected set fail.
std::set<std::string> namesIn(const ScopedFolder& folder) {
  std::set<std::string> names;
  for (const auto& item : std::filesystem::directory_iterator(folder.path()))
    names.insert(item.path().filename().string());
  return names;
}

// Closing the stream flushes the bytes into the file but closes only a duplicate descriptor:
// `file` keeps its own and can still be committed.
void fill(platform::PendingFile& file, const std::string& bytes) {
  FILE* stream = file.stream();
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(fwrite(bytes.data(), 1, bytes.size(), stream), bytes.size());
  EXPECT_EQ(fclose(stream), 0);
}

// The mask keeps set-user-ID, set-group-ID and sticky beside the permission bits, so that a test
// can see them gone; 0 when `path` cannot be queried.
mode_t modeOf(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(ReplaceContentTest, RewritesTheWholeOpenFileInPlace) {
  // The new content is 41 bytes: from 13 the file has to grow, which takes the room first; from
  // 100 it has to shrink, where only the final truncation removes the old tail.
  for (const std::string& earlier : {std::string("earlier bytes"), std::string(100, 'x')}) {
    ScopedFolder folder;
    std::string path = folder.write("setup.exe", earlier);
    ASSERT_EQ(chmod(path.c_str(), 0751), 0);
    struct stat before, after;
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    FILE* file = fopen(path.c_str(), "r+b");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(platform::replaceContent(file, reinterpret_cast<const uint8_t*>(NewContent.data()),
                                         NewContent.size()));
    EXPECT_EQ(fclose(file), 0);
    EXPECT_EQ(ScopedFolder::read(path), NewContent);
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, not one moved over it";
    EXPECT_EQ(after.st_mode & 07777, 0751u);
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"setup.exe"});
  }
}

TEST(PendingFileTest, UnnamedUntilCommittedAndKeepsTheEarlierPermissions) {
  // The earlier package's bits stay, but never set-user-ID, set-group-ID or sticky.
  const struct {
    mode_t earlier, expected;
  } cases[] = {{0751, 0751}, {04755, 0755}, {06775, 0775}, {07777, 0777}, {0600, 0600}};
  for (const auto& c : cases) {
    ScopedFolder folder;
    std::string path = folder.write("setup.exe", "earlier");
    ASSERT_EQ(chmod(path.c_str(), c.earlier), 0);
    platform::PendingFile file;
    ASSERT_EQ(file.create(path.c_str()), Made::Done);
    fill(file, "new");
    // Holds where the folder's file system makes unnamed files and /proc is mounted; otherwise
    // `create` falls back to a hidden name, which would be listed here.
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"setup.exe"}) << "nothing else shows";
    EXPECT_EQ(ScopedFolder::read(path), "earlier");
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(ScopedFolder::read(path), "new");
    // Expecting 0777 and 0775 in full also shows that the bits come from `fchmod`, which ignores
    // the umask, and not from the mode given at creation.
    EXPECT_EQ(modeOf(path), c.expected) << std::oct << c.earlier;
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"setup.exe"});
  }
}

TEST(PendingFileTest, ANewFileGetsThePlainMode) {
  ScopedFolder folder;
  // The umask applies when `create` opens the file, so it is set before that: 0666 without 022
  // gives 0644. It belongs to the whole process, hence the restoring below.
  mode_t mask = umask(022);
  platform::PendingFile file;
  ASSERT_EQ(file.create(folder.path("setup.exe").c_str()), Made::Done);
  fill(file, "new");
  ASSERT_TRUE(file.commit());
  umask(mask);
  EXPECT_EQ(modeOf(folder.path("setup.exe")), 0644u);
}

TEST(PendingFileTest, RefusesWhatIsNoRegularFile) {
  ScopedFolder folder;
  std::string fifo = folder.path("pipe.exe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  std::filesystem::create_directory(folder.path("folder.exe"));
  ASSERT_EQ(symlink("pipe.exe", folder.path("link.exe").c_str()), 0);
  std::set<std::string> names = {"pipe.exe", "folder.exe", "link.exe"};
  if (mknod(folder.path("null.exe").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
    names.insert("null.exe");  // only with the right to make device nodes (root)
  // `create` decides by `stat` before it opens anything, so the FIFO cannot block the test;
  // link.exe is refused for the pipe it leads to.
  for (const std::string& name : names) {
    platform::PendingFile file;
    EXPECT_EQ(file.create(folder.path(name).c_str()), Made::NotAFile) << name;
  }
  EXPECT_EQ(namesIn(folder), names);
  struct stat st;
  ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(PendingFileTest, ALinkToAMissingFileIsWrittenWhereItPoints) {
  ScopedFolder folder;
  std::filesystem::create_directory(folder.path("out"));
  // The link's text is relative, so it counts from the folder that holds the link, not from the
  // working directory.
  ASSERT_EQ(symlink("out/target.exe", folder.path("pkg.exe").c_str()), 0);
  platform::PendingFile file;
  ASSERT_EQ(file.create(folder.path("pkg.exe").c_str()), Made::Done);
  fill(file, "through the link");
  EXPECT_FALSE(std::filesystem::exists(folder.path("out/target.exe"))) << "not made up front";
  ASSERT_TRUE(file.commit());
  EXPECT_TRUE(std::filesystem::is_symlink(folder.path("pkg.exe")));
  EXPECT_EQ(ScopedFolder::read(folder.path("out/target.exe")), "through the link");
}

// Runs `work` in a child process that ends by `signal`; the child's status.
template <typename Work>
int inChild(Work work) {
  // Output still buffered at the fork would exist in both processes and could be written twice.
  fflush(nullptr);
  pid_t child = fork();
  if (child == 0) {
    work();
    _exit(99);  // the signal should have ended it before
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

TEST(PendingFileTest, AKilledProgramLeavesNothing) {
  // Unnamed, nothing is left whatever ends the program; named, the signals a
  // program can handle remove it.
  const struct {
    bool unnamed;
    int signal;
  } cases[] = {
      {true, SIGKILL}, {true, SIGTERM}, {false, SIGTERM}, {false, SIGINT}, {false, SIGHUP}};
  for (const auto& c : cases) {
    ScopedFolder folder;
    std::string path = folder.write("setup.exe", "earlier");
    int status = inChild([&] {
      // A signal's default action runs no destructors, so what is cleaned up here is the work of
      // the signal handler or of the kernel, not of `discard`.
      platform::PendingFile file;
      if (file.create(path.c_str(), c.unnamed) != Made::Done) _exit(1);
      FILE* stream = file.stream();
      fputs("half a package", stream);
      fclose(stream);
      // Two names are setup.exe and the hidden one; any other count means the case would not test
      // the removal of a named file.
      if (!c.unnamed && namesIn(folder).size() != 2) _exit(2);  // the hidden name shows
      // For a named file the handler unlinks it, restores the default action and raises the signal
      // again, so the parent still sees a death by that same signal.
      raise(c.signal);
    });
    // An ordinary exit fails this check, and its code tells why: 1 for a failed `create`, 2 for an
    // unexpected listing, 99 for a child that survived the signal.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal)
        << c.unnamed << " " << c.signal << ": status " << status;
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"setup.exe"}) << c.unnamed << " " << c.signal;
    EXPECT_EQ(ScopedFolder::read(path), "earlier");
  }
}

TEST(PendingFileTest, NamedFileAndItsSignalsGoAfterTheBuild) {
  ScopedFolder folder;
  std::string path = folder.path("setup.exe");
  {
    platform::PendingFile file;
    ASSERT_EQ(file.create(path.c_str(), false), Made::Done);
    // The one name is the hidden one, as setup.exe does not exist before the commit. With nothing
    // there to swap with, `commit` ends in a plain rename.
    EXPECT_EQ(namesIn(folder).size(), 1u);
    fill(file, "named");
    ASSERT_TRUE(file.commit());
  }
  EXPECT_EQ(namesIn(folder), std::set<std::string>{"setup.exe"});
  EXPECT_EQ(ScopedFolder::read(path), "named");
  struct sigaction now;
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    ASSERT_EQ(sigaction(signal, nullptr, &now), 0);
    // The handlers are taken back when `commit` discards its state. An ignored signal is left
    // ignored throughout, so this expects a test process that started with the default actions.
    EXPECT_EQ(now.sa_handler, SIG_DFL) << signal;
  }
}

TEST(PendingFileTest, ASwappedNamedFileIsNotMovedIntoPlace) {
  // In a folder that others may write, the hidden name is replaced by a link
  // to their file: the move must not put it in place, nor touch their file.
  ScopedFolder folder;
  std::string path = folder.write("setup.exe", "earlier");
  std::string theirs = folder.write("theirs.txt", "their file");
  platform::PendingFile file;
  ASSERT_EQ(file.create(path.c_str(), false), Made::Done);
  fill(file, "ours");
  std::string hidden;
  // The hidden name is random, so it is found by the prefix that `hiddenName` gives it; the two
  // must change together.
  for (const std::string& name : namesIn(folder))
    if (name.compare(0, 4, ".sfx") == 0) hidden = name;
  ASSERT_FALSE(hidden.empty());
  ASSERT_EQ(symlink("theirs.txt", folder.path("swap").c_str()), 0);
  // The rename takes away our file's only name, but the file lives on through the descriptor that
  // `file` holds.
  ASSERT_EQ(rename(folder.path("swap").c_str(), folder.path(hidden).c_str()), 0);
  // The commit swaps the two names, finds that setup.exe is now the link and not the file it has
  // open, and swaps them back, which is why the earlier content is there again below.
  EXPECT_FALSE(file.commit());
  EXPECT_EQ(ScopedFolder::read(path), "earlier");
  EXPECT_FALSE(std::filesystem::is_symlink(path));
  EXPECT_EQ(ScopedFolder::read(theirs), "their file");
}

}  // namespace
