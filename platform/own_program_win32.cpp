#include <stdio.h>
#include <string.h>

#include <windows.h>

#include "platform/own_program.h"

namespace platform {

bool ownProgramPath(char (&path)[OwnPathRoom]) {
  memset(path, 0, sizeof path);
  return GetModuleFileNameA(GetModuleHandleW(nullptr), path, OwnPathRoom) != 0;
}

FILE* openOwnProgram() {
  // The wide path still names the file when the ANSI code page cannot spell it.
  WCHAR path[32768];
  DWORD n = GetModuleFileNameW(GetModuleHandleW(nullptr), path, sizeof path / sizeof path[0]);
  if (n == 0 || n >= sizeof path / sizeof path[0]) return nullptr;
  // Virus scanners hold a freshly downloaded file for a moment.
  for (int attempt = 0; attempt < 10; ++attempt) {
    FILE* file = _wfopen(path, L"rb");
    if (file || GetLastError() != ERROR_SHARING_VIOLATION) return file;
    Sleep(100);
  }
  return nullptr;
}

}  // namespace platform
