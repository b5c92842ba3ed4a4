#include <stdlib.h>
#include <windows.h>

#include "platform/private_folder.h"

static_assert(platform::PrivateFolderRoom >= MAX_PATH + 2, "the name and a separator fit");

namespace platform {

namespace {

// Empties the folder `path` names (`length` units, ending in a separator),
// in the one buffer of `room` units, each name below appended in place.
void removeBelow(WCHAR* path, size_t length, size_t room) {
  path[length] = L'*';
  path[length + 1] = 0;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(path, &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const WCHAR* name = found.cFileName;
    size_t n = 0;
    while (name[n]) ++n;
    if ((name[0] == L'.' && (n == 1 || (n == 2 && name[1] == L'.'))) || length + n + 2 >= room) {
      continue;
    }
    for (size_t i = 0; i <= n; ++i) path[length + i] = name[i];
    SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL);
    DWORD attributes = found.dwFileAttributes;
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
  // The system picks a name no file has and makes the file, which then
  // gives way to the folder; a folder made meanwhile by another makes it fail.
  WCHAR* path = reinterpret_cast<WCHAR*>(out);
  WCHAR temporary[MAX_PATH + 1];
  if (room < PrivateFolderRoom || !GetTempPathW(MAX_PATH + 1, temporary) ||
      !GetTempFileNameW(temporary, L"sfx", 0, path) || !DeleteFileW(path) ||
      !CreateDirectoryW(path, nullptr)) {
    return false;
  }
  size_t n = 0;
  while (path[n]) ++n;
  path[n] = L'\\';
  path[n + 1] = 0;
  return true;
}

void removeFolderTree(const char16_t* folder) {
  constexpr size_t Room = 32768;
  WCHAR* path = static_cast<WCHAR*>(malloc(Room * sizeof(WCHAR)));
  if (!path) return;
  size_t n = 0;
  for (; folder[n] && n + 2 < Room; ++n) path[n] = folder[n];
  removeBelow(path, n, Room);
  path[n - 1] = 0;
  RemoveDirectoryW(path);
  free(path);
}

}  // namespace platform
