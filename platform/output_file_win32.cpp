#include <windows.h>

#include "platform/output_file.h"

namespace platform {
namespace {

const WCHAR* wide(const char16_t* path) { return reinterpret_cast<const WCHAR*>(path); }
HANDLE handleOf(intptr_t file) { return reinterpret_cast<HANDLE>(file); }

// Zero means "leave as is" to the system: a file without bits is a normal one.
DWORD creatable(uint32_t attributes) {
  DWORD bits = attributes & FileBits;
  return bits ? bits : FILE_ATTRIBUTE_NORMAL;
}

HANDLE create(const char16_t* path, uint32_t attributes) {
  return CreateFileW(wide(path), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                     creatable(attributes), nullptr);
}

}  // namespace

bool makeFolderLevel(const char16_t* folder) {
  return CreateDirectoryW(wide(folder), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

intptr_t createOutput(const char16_t* path, uint32_t attributes, bool* existed) {
  HANDLE file = create(path, attributes);
  *existed = file != INVALID_HANDLE_VALUE && GetLastError() == ERROR_ALREADY_EXISTS;
  if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
    // Only the second lookup of a run over the package's own earlier files.
    DWORD found = GetFileAttributesW(wide(path));
    constexpr DWORD Refusing = ReadOnlyBit | HiddenBit | SystemBit;
    if (found != INVALID_FILE_ATTRIBUTES && !(found & FILE_ATTRIBUTE_DIRECTORY) &&
        (found & Refusing) && SetFileAttributesW(wide(path), creatable(found & ~Refusing))) {
      file = create(path, attributes);
      *existed = true;
    }
  }
  return file == INVALID_HANDLE_VALUE ? NoOutput : reinterpret_cast<intptr_t>(file);
}

bool writeOutput(intptr_t file, const uint8_t* bytes, uint32_t n) {
  DWORD written = 0;
  return WriteFile(handleOf(file), bytes, n, &written, nullptr) && written == n;
}

bool stampOutput(intptr_t file, int64_t modified) {
  // 100-nanosecond units since 1601-01-01; the caller keeps to the storable range.
  constexpr int64_t SecondsFrom1601To1970 = 11644473600LL;
  uint64_t units = static_cast<uint64_t>(modified + SecondsFrom1601To1970) * 10000000ULL;
  FILETIME written = {static_cast<DWORD>(units), static_cast<DWORD>(units >> 32)};
  return SetFileTime(handleOf(file), nullptr, nullptr, &written) != FALSE;
}

bool closeOutput(intptr_t file) { return CloseHandle(handleOf(file)) != FALSE; }

bool removeOutput(const char16_t* path) {
  // A read-only file refuses to be deleted.
  SetFileAttributesW(wide(path), FILE_ATTRIBUTE_NORMAL);
  return DeleteFileW(wide(path)) != FALSE;
}

bool setFileBits(const char16_t* path, uint32_t attributes) {
  return SetFileAttributesW(wide(path), creatable(attributes)) != FALSE;
}

uint32_t fileBits(const char16_t* path) { return GetFileAttributesW(wide(path)); }

}  // namespace platform
