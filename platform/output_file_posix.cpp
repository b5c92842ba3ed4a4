/*
 * Carries UTF-16 paths and attribute bits over to POSIX calls: a path becomes UTF-8, and read-only
 * becomes a missing write permission. A file is created, written, stamped and closed through one
 * descriptor, while removing it and reading or setting its bits look the path up again.
 */
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "base/utf8.h"
#include "platform/output_file.h"

namespace platform {
namespace {

// Only read-only has a meaning here: the owner's write permission.
std::string narrow(const char16_t* path) { return encodeUtf8(path); }

// Counts only for a new file, less the umask; one made 0444 can still be written through the
// descriptor that made it.
mode_t modeFor(uint32_t attributes) { return (attributes & ReadOnlyBit) ? 0444 : 0666; }

int openFor(const std::string& path, uint32_t attributes) {
  return open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, modeFor(attributes));
}

}  // namespace

bool makeFolderLevel(const char16_t* folder) {
  return mkdir(narrow(folder).c_str(), 0777) == 0 || errno == EEXIST;
}

intptr_t createOutput(const char16_t* path, uint32_t attributes, bool* existed) {
  std::string name = narrow(path);
  struct stat st;
  *existed = stat(name.c_str(), &st) == 0;
  int fd = openFor(name, attributes);
  // Only a regular file without its owner's write bit gets a second try; 0444 becomes 0644 first.
  if (fd < 0 && errno == EACCES && *existed && S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR) &&
      chmod(name.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0) {
    fd = openFor(name, attributes);
  }
  return fd < 0 ? NoOutput : fd;
}

bool writeOutput(intptr_t file, const uint8_t* bytes, uint32_t n) {
  for (uint32_t done = 0; done < n;) {
    ssize_t wrote = write(static_cast<int>(file), bytes + done, n - done);
    if (wrote <= 0) return false;
    // A write may take less than asked: of 10 bytes, 4 taken leave 6 for the next round.
    done += static_cast<uint32_t>(wrote);
  }
  return true;
}

bool stampOutput(intptr_t file, int64_t modified) {
  // The first entry is the access time, left as it is.
  struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(modified), 0}};
  return futimens(static_cast<int>(file), times) == 0;
}

bool closeOutput(intptr_t file) { return close(static_cast<int>(file)) == 0; }

// A device or a link written through is no partial file of ours.
bool removeOutput(const char16_t* path) {
  std::string name = narrow(path);
  struct stat st;
  return lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && unlink(name.c_str()) == 0;
}

bool setFileBits(const char16_t* path, uint32_t attributes) {
  std::string name = narrow(path);
  struct stat st;
  if (stat(name.c_str(), &st) != 0) return false;
  mode_t mode = st.st_mode & 07777;
  // Clearing gives write back to the owner alone: 0666 made read-only is 0444, and comes back as
  // 0644.
  mode = (attributes & ReadOnlyBit) ? (mode & ~mode_t(0222)) : (mode | S_IWUSR);
  return chmod(name.c_str(), mode) == 0;
}

uint32_t fileBits(const char16_t* path) {
  struct stat st;
  if (stat(narrow(path).c_str(), &st) != 0) return NoAttributes;
  if (S_ISDIR(st.st_mode)) return FolderBit;
  return ArchiveBit | ((st.st_mode & S_IWUSR) ? 0 : ReadOnlyBit);
}

}  // namespace platform
