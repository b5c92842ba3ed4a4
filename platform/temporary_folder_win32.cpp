#include <windows.h>

#include "platform/temporary_folder.h"

namespace platform {

namespace {

constexpr DWORD TagDigits = 8;

// Removes `path` (`n` units, ending in its separator): what is in it unless
// it is a `link`, then the folder itself.
void removeFolder(WCHAR* path, DWORD n, DWORD room, bool link) {
  WIN32_FIND_DATAW found;
  path[n] = L'*';
  path[n + 1] = L'\0';
  HANDLE search = link ? INVALID_HANDLE_VALUE : FindFirstFileW(path, &found);
  for (BOOL more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileW(search, &found)) {
    const WCHAR* name = found.cFileName;
    DWORD m = 0;
    while (name[m]) ++m;
    if ((name[0] == L'.' && (m == 1 || (m == 2 && name[1] == L'.'))) || n + m + 3 > room) continue;
    for (DWORD i = 0; i <= m; ++i) path[n + i] = name[i];
    // A link goes, what it points to stays.
    DWORD bits = found.dwFileAttributes;
    bool inner = bits & FILE_ATTRIBUTE_REPARSE_POINT;
    if (!inner) SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL);
    if (bits & FILE_ATTRIBUTE_DIRECTORY) {
      path[n + m] = L'\\';
      removeFolder(path, n + m + 1, room, inner);
    } else {
      DeleteFileW(path);
    }
  }
  if (search != INVALID_HANDLE_VALUE) FindClose(search);
  path[n] = L'\0';
  RemoveDirectoryW(path);
}

}  // namespace

bool makeTemporaryFolder(char16_t* out, uint32_t room) {
  WCHAR* path = reinterpret_cast<WCHAR*>(out);
  DWORD n = GetTempPathW(room, path);
  // The name only needs to be new: the folder is one this call made, never
  // one it found, and a taken name moves on to the next; the first is
  // taken from where the buffer lies, which moves from run to run.
  for (DWORD tag = static_cast<DWORD>(reinterpret_cast<DWORD_PTR>(out));
       n > 0 && n + 3 + TagDigits + 2 <= room; ++tag) {
    WCHAR* at = path + n;
    *at++ = L's';
    *at++ = L'f';
    *at++ = L'x';
    for (DWORD i = TagDigits; i-- > 0;) *at++ = static_cast<WCHAR>(L'a' + ((tag >> (4 * i)) & 15));
    *at = L'\0';
    if (CreateDirectoryW(path, nullptr)) {
      at[0] = L'\\';
      at[1] = L'\0';
      return true;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  path[0] = L'\0';
  return false;
}

void removeFolderTree(char16_t* folder, uint32_t room) {
  WCHAR* path = reinterpret_cast<WCHAR*>(folder);
  DWORD n = 0;
  while (path[n]) ++n;
  removeFolder(path, n, room, false);
}

}  // namespace platform
