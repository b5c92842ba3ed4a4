#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "base/utf8.h"
#include "platform/private_folder.h"
#include "platform/system_places.h"

namespace platform {

namespace {

bool copyOut(const std::string& text, char16_t* out, size_t room) {
  std::u16string wide;
  if (!decodeUtf8(text, &wide) || wide.size() + 1 > room) return false;
  wide.copy(out, wide.size());
  out[wide.size()] = u'\0';
  return true;
}

int removeOne(const char* path, const struct stat*, int, struct FTW*) {
  remove(path);
  return 0;
}

}  // namespace

bool makePrivateFolder(char16_t* out, size_t room) {
  char16_t temporary[4096];
  if (!temporaryFolder(temporary, 4096)) return false;
  std::string pattern = encodeUtf8(temporary) + "sfxXXXXXX";
  if (!mkdtemp(&pattern[0])) return false;
  return copyOut(pattern + "/", out, room);
}

void removeFolderTree(const char16_t* folder) {
  nftw(encodeUtf8(folder).c_str(), removeOne, 16, FTW_DEPTH | FTW_PHYS);
}

}  // namespace platform
