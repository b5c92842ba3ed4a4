/*
 * Carries out the file operations through the wide calls, each after converting its path with
 * widePath. An empty result stops the operation before any system call, so an empty path fails
 * just as malformed UTF-8 does.
 */
#include <errno.h>
#include <sys/stat.h>
#include <wchar.h>
#include <windows.h>

#include "common/utf8.h"
#include "platform/utf8_files.h"

namespace platform {
namespace {

// The wide form of a UTF-8 path; empty when it is no UTF-8.
std::wstring widePath(const std::string& path) {
  std::u16string wide;
  if (!decodeUtf8(path, &wide)) return std::wstring();
  // wchar_t has 16 bits on Windows, so the units carry over one for one.
  return std::wstring(wide.begin(), wide.end());
}

}  // namespace

int queryStatusUtf8(const std::string& path, FileStatus* out) {
  std::wstring wide = widePath(path);
  struct _stat64 st;
  if (wide.empty() || _wstat64(wide.c_str(), &st) != 0) return wide.empty() ? EINVAL : errno;
  out->size = static_cast<uint64_t>(st.st_size);
  out->modified = st.st_mtime;
  out->isFolder = (st.st_mode & _S_IFDIR) != 0;
  // Neither a regular file nor a folder, such as a device.
  out->isSpecial = (st.st_mode & (_S_IFREG | _S_IFDIR)) == 0;
  return 0;
}

int makeFolderUtf8(const std::string& path) {
  std::wstring wide = widePath(path);
  if (wide.empty()) return EINVAL;
  return _wmkdir(wide.c_str()) == 0 ? 0 : errno;
}

FILE* createFileUtf8(const std::string& path) {
  std::wstring wide = widePath(path);
  if (wide.empty()) return nullptr;
  FILE* file = _wfopen(wide.c_str(), L"wb");
  DWORD attributes = GetFileAttributesW(wide.c_str());
  if (file || attributes == INVALID_FILE_ATTRIBUTES) return file;
  // Only a read-only file is worth a second try; any other failure is returned as it is.
  if (!(attributes & FILE_ATTRIBUTE_READONLY) || (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return file;
  SetFileAttributesW(wide.c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_READONLY});
  return _wfopen(wide.c_str(), L"wb");
}

StampResult stampFileUtf8(const std::string& path, int64_t modified, uint32_t attributes) {
  constexpr int64_t SecondsFrom1601To1970 = 11644473600LL;
  std::wstring wide = widePath(path);
  if (wide.empty()) return StampResult::NotOpened;
  // FILETIME counts 100-nanosecond units from 1601, so a time of 0 (1970) becomes
  // 116444736000000000, split below into two 32-bit halves.
  uint64_t units = static_cast<uint64_t>(modified + SecondsFrom1601To1970) * 10000000ULL;
  FILETIME written = {static_cast<DWORD>(units), static_cast<DWORD>(units >> 32)};
  HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return StampResult::NotOpened;
  SetFileTime(file, nullptr, nullptr, &written);
  bool closed = CloseHandle(file) != 0;
  // The attributes come last: a read-only bit set earlier would make the open for writing fail.
  SetFileAttributesW(wide.c_str(), attributes);
  return closed ? StampResult::Done : StampResult::NotClosed;
}

}  // namespace platform
