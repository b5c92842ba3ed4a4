/*
 * Answers questions about paths with stat, which follows links, and about an open file with fstat.
 * Both path queries translate the mode through attributesOf, so the same mode gives the same bits
 * in either.
 */
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_status.h"

namespace platform {
namespace {

uint32_t attributesOf(const struct stat& st) {
  constexpr uint32_t ReadOnly = 0x01, Folder = 0x10, Archive = 0x20;
  if (S_ISDIR(st.st_mode)) return Folder;
  if (!S_ISREG(st.st_mode)) return DeviceAttribute;
  // Only the owner's write bit counts: mode 0644 gives 0x20, mode 0444 gives 0x21.
  return Archive | ((st.st_mode & S_IWUSR) ? 0 : ReadOnly);
}

}  // namespace

int queryStatus(const char* path, FileStatus* out) {
  struct stat st;
  if (stat(path, &st) != 0) return errno;
  out->size = static_cast<uint64_t>(st.st_size);
  out->modified = st.st_mtime;
  out->isFolder = S_ISDIR(st.st_mode);
  out->isSpecial = !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
  out->attributes = attributesOf(st);
  return 0;
}

uint32_t queryAttributes(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 ? attributesOf(st) : 0xFFFFFFFFu;
}

bool openFileLength(FILE* file, uint64_t* out) {
  struct stat st;
  // Asks the system, so the stream's position stays put and bytes still in its write buffer are
  // not counted.
  if (fstat(fileno(file), &st) != 0) return false;
  *out = static_cast<uint64_t>(st.st_size);
  return true;
}

// The process's umask takes its bits out of 0777.
int makeOneFolder(const char* path) { return mkdir(path, 0777) == 0 ? 0 : errno; }

FILE* openFile(const char* path, const char* mode) { return fopen(path, mode); }

}  // namespace platform
