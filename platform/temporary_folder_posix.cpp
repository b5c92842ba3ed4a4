#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "base/utf8.h"
#include "platform/temporary_folder.h"
#include "platform/wide_text.h"

namespace platform {

bool makeTemporaryFolder(char16_t* out, uint32_t room) {
  const char* root = getenv("TMPDIR");
  std::string path = std::string(root && *root ? root : "/tmp") + "/sfxXXXXXX";
  out[0] = u'\0';
  if (!mkdtemp(&path[0])) return false;
  path += '/';
  if (widen(path.c_str(), Utf8CodePage, out, room)) return true;
  rmdir(path.c_str());
  out[0] = u'\0';
  return false;
}

void removeFolderTree(char16_t* folder, uint32_t) {
  // Depth first, links as they are.
  auto remove = [](const char* path, const struct stat*, int, struct FTW*) {
    ::remove(path);
    return 0;
  };
  nftw(encodeUtf8(folder).c_str(), remove, 16, FTW_DEPTH | FTW_PHYS);
}

}  // namespace platform
