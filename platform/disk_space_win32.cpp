#include <windows.h>

#include "platform/disk_space.h"

namespace platform {

bool freeBytes(const char* where, uint64_t* out) {
  ULARGE_INTEGER available;
  if (!GetDiskFreeSpaceExA(where[0] ? where : nullptr, &available, nullptr, nullptr)) return false;
  *out = available.QuadPart;
  return true;
}

bool freeBytes(const char16_t* where, uint64_t* out) {
  ULARGE_INTEGER available;
  const WCHAR* path = where[0] ? reinterpret_cast<const WCHAR*>(where) : nullptr;
  if (!GetDiskFreeSpaceExW(path, &available, nullptr, nullptr)) return false;
  *out = available.QuadPart;
  return true;
}

bool currentFolderWide(char16_t* out, size_t room) {
  if (room == 0 || room > 0x7FFFFFFF) return false;
  DWORD n = GetCurrentDirectoryW(static_cast<DWORD>(room), reinterpret_cast<WCHAR*>(out));
  return n != 0 && n < room;
}

}  // namespace platform
