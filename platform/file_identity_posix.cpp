/*
 * Identifies a file through stat, which follows symbolic links, so a link and its target compare
 * equal.
 */
#include <sys/stat.h>

#include "platform/file_identity.h"

namespace platform {

bool queryIdentity(const char* path, FileIdentity* out) {
  struct stat st;
  if (stat(path, &st) != 0) return false;
  *out = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
  return true;
}

}  // namespace platform
