#include <windows.h>

#include "platform/file_identity.h"
#include "platform/wide_text.h"

namespace platform {

bool queryIdentity(const char* path, FileIdentity* out) {
  WCHAR wide[MAX_PATH];
  if (!widen(path, Utf8CodePage, reinterpret_cast<char16_t*>(wide), MAX_PATH)) return false;
  // No access asked: a file another program holds open can still be told apart.
  HANDLE file = CreateFileW(wide, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  bool ok = GetFileInformationByHandle(file, &info) != FALSE;
  CloseHandle(file);
  if (!ok) return false;
  *out = {info.dwVolumeSerialNumber,
          static_cast<uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow};
  return true;
}

}  // namespace platform
