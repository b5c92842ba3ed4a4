#include <stdlib.h>
#include <windows.h>

#include "platform/private_folder.h"

namespace platform {

namespace {

bool isDots(const WCHAR* name) {
  return name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0));
}

size_t lengthOf(const WCHAR* text) {
  size_t n = 0;
  while (text[n]) ++n;
  return n;
}

// Empties the folder `path` names (`length` units, ending in a separator),
// in the one buffer of `room` units, a level's name appended in place.
void removeBelow(WCHAR* path, size_t length, size_t room) {
  if (length + 2 > room) return;
  path[length] = L'*';
  path[length + 1] = 0;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(path, &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    size_t n = lengthOf(found.cFileName);
    if (isDots(found.cFileName) || length + n + 2 > room) continue;
    for (size_t i = 0; i <= n; ++i) path[length + i] = found.cFileName[i];
    DWORD attributes = found.dwFileAttributes;
    SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL);
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      DeleteFileW(path);
      continue;
    }
    // A link to a folder goes without what it points to.
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
      path[length + n] = L'\\';
      removeBelow(path, length + n + 1, room);
      path[length + n] = 0;
    }
    RemoveDirectoryW(path);
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

}  // namespace

bool makePrivateFolder(char16_t* out, size_t room) {
  WCHAR* path = reinterpret_cast<WCHAR*>(out);
  DWORD length = room < 0x7FFF ? GetTempPathW(static_cast<DWORD>(room), path) : 0;
  if (length == 0 || length + 13 > room) return false;
  DWORD seed = GetTickCount() ^ (GetCurrentProcessId() << 16);
  for (DWORD attempt = 0; attempt < 64; ++attempt) {
    DWORD name = seed + attempt * 0x9E3779B9u;
    path[length] = L's';
    path[length + 1] = L'f';
    path[length + 2] = L'x';
    for (int digit = 0; digit < 8; ++digit) {
      path[length + 3 + digit] = L"0123456789abcdef"[(name >> (28 - 4 * digit)) & 15];
    }
    path[length + 11] = 0;
    if (CreateDirectoryW(path, nullptr)) {
      path[length + 11] = L'\\';
      path[length + 12] = 0;
      return true;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) return false;
  }
  return false;
}

void removeFolderTree(const char16_t* folder) {
  constexpr size_t Room = 32768;
  WCHAR* path = static_cast<WCHAR*>(malloc(Room * sizeof(WCHAR)));
  if (!path) return;
  size_t length = 0;
  for (; folder[length] && length + 1 < Room; ++length) path[length] = folder[length];
  path[length] = 0;
  if (length > 0 && path[length - 1] == L'\\') {
    removeBelow(path, length, Room);
    path[length - 1] = 0;
    SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryW(path);
  }
  free(path);
}

}  // namespace platform
