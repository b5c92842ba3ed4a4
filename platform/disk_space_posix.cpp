#include <limits.h>
#include <string.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <string>

#include "base/utf8.h"
#include "platform/disk_space.h"

namespace platform {

bool freeBytes(const char* where, uint64_t* out) {
  struct statvfs fs;
  if (statvfs(where[0] ? where : ".", &fs) != 0) return false;
  *out = static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize;
  return true;
}

bool freeBytes(const char16_t* where, uint64_t* out) {
  return freeBytes(encodeUtf8(where).c_str(), out);
}

bool currentFolderWide(char16_t* out, size_t room) {
  char here[PATH_MAX];
  std::u16string wide;
  if (!getcwd(here, sizeof here) || !decodeUtf8(here, &wide) || wide.size() >= room) return false;
  memcpy(out, wide.c_str(), (wide.size() + 1) * sizeof(char16_t));
  return true;
}

}  // namespace platform
