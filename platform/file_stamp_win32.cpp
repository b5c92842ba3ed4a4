/*
 * Turns the time into a FILETIME, opens the existing file, then sets the time through the handle
 * and the attributes by path; only the open and the close decide the result.
 */
#include <windows.h>

#include "platform/file_stamp.h"

namespace platform {

StampResult stampFile(const char* path, int64_t modified, uint32_t attributes) {
  // 100-nanosecond units since 1601-01-01, from the full 64-bit seconds.
  constexpr int64_t SecondsFrom1601To1970 = 11644473600LL;
  // A `modified` of 0 gives 116444736000000000 units, which FILETIME takes as two 32-bit halves.
  uint64_t units = static_cast<uint64_t>(modified + SecondsFrom1601To1970) * 10000000ULL;
  FILETIME written = {static_cast<DWORD>(units), static_cast<DWORD>(units >> 32)};

  WCHAR wide[MAX_PATH] = {};
  MultiByteToWideChar(CP_ACP, 0, path, -1, wide, MAX_PATH);
  HANDLE file = CreateFileW(wide, GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return StampResult::NotOpened;
  SetFileTime(file, nullptr, nullptr, &written);
  // This comes after the open because a file already marked read-only cannot be opened with
  // GENERIC_WRITE.
  SetFileAttributesW(wide, attributes);
  return CloseHandle(file) ? StampResult::Done : StampResult::NotClosed;
}

}  // namespace platform
