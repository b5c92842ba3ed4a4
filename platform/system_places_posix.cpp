#include <stdlib.h>

#include <string>

#include "base/utf8.h"
#include "platform/system_places.h"

namespace platform {

namespace {

bool copyOut(const char* text, char16_t* out, size_t room) {
  std::u16string wide;
  if (!text || !*text || !decodeUtf8(text, &wide) || wide.size() + 1 > room) return false;
  wide.copy(out, wide.size());
  out[wide.size()] = u'\0';
  return true;
}

}  // namespace

bool environmentText(const char16_t* name, char16_t* out, size_t room) {
  return copyOut(getenv(encodeUtf8(name).c_str()), out, room);
}

bool temporaryFolder(char16_t* out, size_t room) {
  const char* set = getenv("TMPDIR");
  std::string folder = set && *set ? set : "/tmp";
  if (folder.back() != '/') folder += '/';
  return copyOut(folder.c_str(), out, room);
}

}  // namespace platform
