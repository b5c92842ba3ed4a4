/*
 * Wraps the wide C runtime calls, with UTF-8 on the caller's side.
 */
#include <direct.h>
#include <wchar.h>

#include "base/utf8.h"
#include "platform/current_folder.h"

namespace platform {

std::string currentFolder() {
  wchar_t path[260];
  // A path that does not fit 260 units with its terminator fails here and reads as unknown.
  if (!_wgetcwd(path, 260)) return std::string();
  return encodeUtf8(reinterpret_cast<const char16_t*>(path));
}

bool enterFolder(const std::string& path) {
  std::u16string wide;
  return decodeUtf8(path, &wide) && _wchdir(reinterpret_cast<const wchar_t*>(wide.c_str())) == 0;
}

}  // namespace platform
