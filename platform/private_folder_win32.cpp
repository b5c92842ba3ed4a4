#include <windows.h>

#include "platform/private_folder.h"

namespace platform {

bool makePrivateFolder(char16_t* out, size_t room) {
  WCHAR* path = reinterpret_cast<WCHAR*>(out);
  DWORD length = GetTempPathW(MAX_PATH + 1, path);
  if (room < PrivateFolderRoom || length == 0 || length > MAX_PATH) return false;
  // A name from where this run's stack lies, which differs from run to run,
  // then the next ones: the folder is made only where none is.
  uintptr_t name = reinterpret_cast<uintptr_t>(&length);
  for (int attempt = 0; attempt < 64; ++attempt, name += 0x9E3779B9u) {
    for (int digit = 0; digit < 8; ++digit) {
      path[length + digit] = L"0123456789abcdef"[(name >> (28 - 4 * digit)) & 15];
    }
    path[length + 8] = 0;
    if (CreateDirectoryW(path, nullptr)) {
      path[length + 8] = L'\\';
      path[length + 9] = 0;
      return true;
    }
  }
  return false;
}

bool removeEmptyFolder(const char16_t* folder) {
  return RemoveDirectoryW(reinterpret_cast<const WCHAR*>(folder)) != FALSE;
}

}  // namespace platform
