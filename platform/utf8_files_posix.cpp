/*
 * Passes the path's bytes unchanged to the narrow file functions.
 */
#include <errno.h>
#include <sys/stat.h>

#include "platform/utf8_files.h"

namespace platform {

int queryStatusUtf8(const std::string& path, FileStatus* out) {
  return queryStatus(path.c_str(), out);
}

int makeFolderUtf8(const std::string& path) { return makeOneFolder(path.c_str()); }

FILE* createFileUtf8(const std::string& path) {
  FILE* file = fopen(path.c_str(), "wb");
  struct stat st;
  // Only a regular file refused with EACCES gets a second try, with the owner's write bit added:
  // mode 0444 becomes 0644.
  if (file || errno != EACCES || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return file;
  if (chmod(path.c_str(), st.st_mode | S_IWUSR) != 0) return nullptr;
  return fopen(path.c_str(), "wb");
}

StampResult stampFileUtf8(const std::string& path, int64_t modified, uint32_t attributes) {
  return stampFile(path.c_str(), modified, attributes);
}

}  // namespace platform
