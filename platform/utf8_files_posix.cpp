#include "platform/utf8_files.h"

namespace platform {

int queryStatusUtf8(const std::string& path, FileStatus* out) {
  return queryStatus(path.c_str(), out);
}

int makeFolderUtf8(const std::string& path) { return makeOneFolder(path.c_str()); }

FILE* createFileUtf8(const std::string& path) { return fopen(path.c_str(), "wb"); }

StampResult stampFileUtf8(const std::string& path, int64_t modified, uint32_t attributes) {
  return stampFile(path.c_str(), modified, attributes);
}

}  // namespace platform
