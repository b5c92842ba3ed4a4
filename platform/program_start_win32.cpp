#include <stdlib.h>
#include <windows.h>

#include "platform/program_start.h"

namespace platform {

bool runProgram(const char16_t* program, const char16_t* commandLine, const char16_t* folder,
                uint32_t* exitCode) {
  // CreateProcessW may write into the command line it is given.
  size_t units = 0;
  while (commandLine[units]) ++units;
  WCHAR* line = static_cast<WCHAR*>(malloc((units + 1) * sizeof(WCHAR)));
  if (!line) return false;
  for (size_t i = 0; i <= units; ++i) line[i] = commandLine[i];
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  BOOL started = CreateProcessW(reinterpret_cast<const WCHAR*>(program), line, nullptr, nullptr,
                                FALSE, 0, nullptr, reinterpret_cast<const WCHAR*>(folder),
                                &startup, &process);
  free(line);
  if (!started) return false;
  CloseHandle(process.hThread);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 1;
  BOOL known = GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  *exitCode = code;
  return known != 0;
}

}  // namespace platform
