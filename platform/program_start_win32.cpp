#include <windows.h>

#include "platform/program_start.h"

namespace platform {

bool runProgram(char16_t* commandLine, const char16_t* folder, uint32_t* exitCode) {
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process;
  if (!CreateProcessW(nullptr, reinterpret_cast<WCHAR*>(commandLine), nullptr, nullptr, FALSE, 0,
                      nullptr, reinterpret_cast<const WCHAR*>(folder), &startup, &process)) {
    return false;
  }
  CloseHandle(process.hThread);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code;
  BOOL known = GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  *exitCode = code;
  return known != 0;
}

bool fullPath(const char16_t* path, char16_t* out, uint32_t room) {
  DWORD n = GetFullPathNameW(reinterpret_cast<const WCHAR*>(path), room,
                             reinterpret_cast<WCHAR*>(out), nullptr);
  return n > 0 && n < room;
}

}  // namespace platform
