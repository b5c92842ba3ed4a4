#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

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

bool volumeOf(const char16_t* folder, Volume* out) {
  std::string level = encodeUtf8(folder);
  struct statvfs fs;
  struct stat st;
  // Up level by level: the folders a run makes land on their nearest existing parent.
  while (statvfs(level.empty() ? "." : level.c_str(), &fs) != 0) {
    out->missing = 0;  // in UTF-16 units: a four-byte sequence is two
    for (unsigned char c : level) out->missing += ((c & 0xC0) != 0x80) + (c >= 0xF0);
    while (!level.empty() && level.back() == '/') level.pop_back();
    if (level.empty()) return false;
    size_t cut = level.rfind('/');
    level.erase(cut == std::string::npos ? 0 : cut + 1);
  }
  if (stat(level.empty() ? "." : level.c_str(), &st) != 0) return false;
  char id[32];
  snprintf(id, sizeof id, "dev %llx", static_cast<unsigned long long>(st.st_dev));
  for (size_t i = 0; (out->identity[i] = static_cast<char16_t>(id[i])) != 0; ++i) {
  }
  out->free = static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize;
  return true;
}

}  // namespace platform
