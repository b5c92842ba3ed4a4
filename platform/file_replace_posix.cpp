#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_replace.h"
#include "platform/path_parts.h"

namespace platform {
namespace {

constexpr int MaxLinks = 40;  // as the kernel allows on one path

// createBeside's file, left open for writing; -1 when it cannot be made. Its
// mode is set through the open file, so a read-only one keeps no bytes out.
int openBeside(const char* path, std::string* name) {
  std::string folder = folderOf(path);
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    char unique[32];
    snprintf(unique, sizeof unique, ".sfx%05u%02u.tmp", static_cast<unsigned>(getpid()) % 100000u,
             attempt);
    *name = folder + unique;
    // A new file gets the mode of a plain new file; one that replaces an
    // earlier file keeps that file's mode (an executable stays one).
    int fd = open(name->c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return -1;
    struct stat earlier;
    if (stat(path, &earlier) == 0 && fchmod(fd, earlier.st_mode & 07777) != 0) {
      close(fd);
      unlink(name->c_str());
      return -1;
    }
    return fd;
  }
  return -1;
}

bool writeAll(int fd, const uint8_t* bytes, size_t size) {
  for (size_t done = 0; done < size;) {
    ssize_t wrote = write(fd, bytes + done, size - done);
    if (wrote <= 0) return false;
    done += static_cast<size_t>(wrote);
  }
  return true;
}

}  // namespace

bool linkTarget(const char* path, std::string* out, bool* madeEmpty) {
  *madeEmpty = false;
  std::string at = path;
  for (int i = 0; i < MaxLinks; ++i) {
    struct stat st;
    if (lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      *out = at;
      return true;
    }
    char target[PATH_MAX];
    ssize_t length = readlink(at.c_str(), target, sizeof target);
    if (length < 0 || static_cast<size_t>(length) >= sizeof target) return false;
    std::string next(target, static_cast<size_t>(length));
    at = !next.empty() && next[0] == '/' ? next : folderOf(at) + next;
  }
  return false;
}

bool createBeside(const char* path, std::string* name) {
  int fd = openBeside(path, name);
  if (fd < 0) return false;
  if (close(fd) == 0) return true;
  unlink(name->c_str());
  return false;
}

bool mayReplace(const char* path) { return access(path, W_OK) == 0 || errno == ENOENT; }

bool moveOver(const char* from, const char* to) {
  // Swapping the two names, then removing the earlier file, replaces it as
  // atomically as rename does, without the write-out of the whole new file
  // that ext4 forces when a rename replaces a file (it doubles a large build).
  if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_EXCHANGE) == 0) {
    unlink(from);
    return true;
  }
  return rename(from, to) == 0;  // nothing to swap with, or a file system without swaps
}

bool replaceContent(const char* path, const uint8_t* bytes, size_t size) {
  struct stat existing;
  if (stat(path, &existing) != 0) return false;
  std::string name;
  int fd = openBeside(path, &name);
  if (fd < 0) return false;
  bool ok = writeAll(fd, bytes, size);
  ok = close(fd) == 0 && ok;
  ok = ok && moveOver(name.c_str(), path);
  if (!ok) unlink(name.c_str());
  return ok;
}

}  // namespace platform
