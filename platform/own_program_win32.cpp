#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include "platform/own_program.h"

namespace platform {

bool ownProgramPath(char (&path)[OwnPathRoom]) {
  memset(path, 0, sizeof path);
  // No module: the running program's own file, without asking its handle.
  return GetModuleFileNameA(nullptr, path, OwnPathRoom) != 0;
}

FILE* openOwnProgram() {
  // The wide path still names the file when the ANSI code page cannot spell it.
  // On the heap: a 64 KiB frame would need the stack probe of the compiler's
  // run-time library, which the stub does without.
  constexpr DWORD Room = 32768;
  WCHAR* path = static_cast<WCHAR*>(malloc(Room * sizeof(WCHAR)));
  if (!path) return nullptr;
  FILE* file = nullptr;
  DWORD n = GetModuleFileNameW(nullptr, path, Room);
  // Virus scanners hold a freshly downloaded file for a moment. The wait is on
  // this thread's own pseudo-handle, -2, which runs on: 100 ms as Sleep waits,
  // with no import of its own.
  for (int attempt = 0; n != 0 && n < Room && attempt < 10; ++attempt) {
    file = _wfopen(path, L"rb");
    if (file || GetLastError() != ERROR_SHARING_VIOLATION) break;
    WaitForSingleObject(reinterpret_cast<HANDLE>(-2), 100);
  }
  free(path);
  return file;
}

}  // namespace platform
