#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/source_copy.h"
#include "tests/support/scoped_folder.h"

namespace {

using testing_support::ScopedFolder;

// The second term shifts the pattern every 4099 bytes, so blocks at round offsets differ and a
// swapped or repeated one shows: byte 0 is 0, byte 8192 is 1.
std::string patterned(size_t n) {
  std::string bytes(n, '\0');
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(i * 131 + i / 4099);
  return bytes;
}

// What the reader saw, and what it does to the source on its first call.
struct Seen {
  std::string bytes;
  const char* source = nullptr;
  off_t resizeTo = -1;  // the source's new length, set on the first call
};

void collect(void* context, const uint8_t* bytes, size_t n) {
  Seen* seen = static_cast<Seen*>(context);
  // The resize comes before the append below reads the bytes, so a source cut to 0 is gone when
  // they are touched. Resetting resizeTo to -1 limits this to one call.
  if (seen->resizeTo >= 0 && truncate(seen->source, seen->resizeTo) != 0) ADD_FAILURE();
  seen->resizeTo = -1;
  seen->bytes.append(reinterpret_cast<const char*>(bytes), n);
}

class SourceCopyTest : public ::testing::Test {
 protected:
  // Copies `source` into a package that holds `prefix` already.
  platform::KernelCopy copy(const std::string& source, uint64_t size, Seen* seen) {
    // Borrowed, not copied: the caller's string must outlive the callbacks, which a temporary
    // passed in the same expression does.
    seen->source = source.c_str();
    std::string target = folder.write("package.bin", prefix);
    FILE* from = fopen(source.c_str(), "rb");
    FILE* to = fopen(target.c_str(), "r+b");
    EXPECT_TRUE(from && to);
    // Without stdio buffers the streams hold no bytes of their own that the descriptors do not
    // know of.
    setvbuf(from, nullptr, _IONBF, 0);
    setvbuf(to, nullptr, _IONBF, 0);
    fseek(to, 0, SEEK_END);
    platform::KernelCopy result = platform::copyInKernel(from, to, size, collect, seen);
    char more;
    // Reads on from where the copy left the source; a byte here means the source is longer than
    // the size asked for.
    grewAfter = fread(&more, 1, 1, from) == 1;
    fclose(from);
    fclose(to);
    written = ScopedFolder::read(target);
    return result;
  }

  const std::string prefix = std::string(13, 'P');  // the package's bytes before: an odd length
  ScopedFolder folder;
  std::string written;
  bool grewAfter = false;
};

TEST_F(SourceCopyTest, CopiesExactlyTheBytesAndShowsThemInOrder) {
  const size_t part = platform::KernelCopyPart;
  // The sizes cover a single byte, exactly one part, one byte over a part, and 9437191 bytes,
  // which is no round number.
  for (size_t size : {size_t{1}, part, part + 1, size_t{(9 << 20) + 7}}) {
    std::string bytes = patterned(size);
    Seen seen;
    EXPECT_EQ(copy(folder.write("source.bin", bytes), size, &seen), platform::KernelCopy::Done)
        << size;
    EXPECT_EQ(written, prefix + bytes) << size;
    EXPECT_EQ(seen.bytes, bytes) << size;
    EXPECT_FALSE(grewAfter) << size;
  }
}

TEST_F(SourceCopyTest, SourceThatChangesWhileCopyingIsNoSilentSuccess) {
  const size_t size = 20 << 20;
  std::string bytes = patterned(size);
  struct Case {
    off_t resizeTo;
    platform::KernelCopy result;
    bool grew;
  };
  const Case cases[] = {
      {0, platform::KernelCopy::ReadFailed, false},         // its view faults: no crash
      {size / 2, platform::KernelCopy::ReadFailed, false},  // ends early
      {size + 5, platform::KernelCopy::Done, true},         // the caller sees more
  };
  for (const Case& c : cases) {
    Seen seen;
    seen.resizeTo = c.resizeTo;
    seen.bytes.reserve(size);  // a fault inside an append that allocates would leak
    // The source is written anew for each case, since the one before left it resized.
    EXPECT_EQ(copy(folder.write("source.bin", bytes), size, &seen), c.result) << c.resizeTo;
    EXPECT_EQ(grewAfter, c.grew) << c.resizeTo;
  }
}

TEST_F(SourceCopyTest, RefusesWhatTheKernelCannotCopyAndMovesNothing) {
  std::string bytes = patterned(300000);
  // A pipe: the bytes stay in it for the block loop.
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  // Nobody reads yet, so the bytes must fit the pipe's buffer or this write would block; Linux
  // gives 65536 by default.
  ASSERT_EQ(write(ends[1], bytes.data(), 60000), 60000);
  // With the writing end closed, a shortfall ends the fread below instead of making it wait.
  close(ends[1]);
  FILE* from = fdopen(ends[0], "rb");
  std::string target = folder.write("package.bin", prefix);
  FILE* to = fopen(target.c_str(), "r+b");
  fseek(to, 0, SEEK_END);
  Seen seen;
  EXPECT_EQ(platform::copyInKernel(from, to, 60000, collect, &seen), platform::KernelCopy::Refused);
  std::string left(60000, '\0');
  EXPECT_EQ(fread(&left[0], 1, left.size(), from), left.size());
  EXPECT_EQ(left, bytes.substr(0, 60000));
  fclose(from);
  fclose(to);
  EXPECT_EQ(ScopedFolder::read(target), prefix);
  EXPECT_EQ(seen.bytes, "");

  // Another file system: a tmpfs.
  struct stat here, shm;
  if (stat(folder.path().c_str(), &here) != 0 || stat("/dev/shm", &shm) != 0 ||
      here.st_dev == shm.st_dev) {
    GTEST_SKIP() << "no tmpfs apart from the temporary folder";
  }
  // The process id keeps test runs that go on at the same time from sharing a file.
  std::string source = "/dev/shm/sfxkit_source_copy_" + std::to_string(getpid());
  FILE* out = fopen(source.c_str(), "wb");
  ASSERT_TRUE(out);
  fwrite(bytes.data(), 1, bytes.size(), out);
  fclose(out);
  EXPECT_EQ(copy(source, bytes.size(), &seen), platform::KernelCopy::Refused);
  unlink(source.c_str());
  EXPECT_EQ(written, prefix);
  EXPECT_EQ(seen.bytes, "");
}

TEST_F(SourceCopyTest, OpensWithoutWaitingForAPipesWriter) {
  std::string fifo = folder.path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  int failure = 0;
  // A plain blocking open of a FIFO for reading waits for a writer. None ever comes here, so a
  // regression would hang the test.
  FILE* file = platform::openSource(fifo.c_str(), &failure);
  ASSERT_NE(file, nullptr);
  fclose(file);
  EXPECT_EQ(platform::openSource(folder.path("missing").c_str(), &failure), nullptr);
  EXPECT_EQ(failure, ENOENT);
}

}  // namespace
