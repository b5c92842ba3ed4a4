#include <locale.h>
#include <stdlib.h>
#include <windows.h>

#include "common/reporter.h"
#include "platform/command_args.h"
#include "platform/console_screen.h"
#include "platform/disk_space.h"
#include "stub/runtime.h"
#include "stub/stub_run.h"

namespace {

// DLLs are then loaded from the system folder only, never from the folder a
// downloaded package sits in. Older systems lack the call and keep their order.
void restrictDllSearch() {
  using SetDirectories = BOOL(WINAPI*)(DWORD);
  HMODULE kernel = GetModuleHandleW(L"kernel32");  // the system adds ".dll"
  if (!kernel) return;
  auto set = reinterpret_cast<SetDirectories>(
      reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
  if (set) set(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

}  // namespace

extern "C" void stubEntry() {
  restrictDllSearch();
  runConstructors();
  setlocale(LC_ALL, ".ACP");
  Reporter report;  // the run's
  int code = runStub(report, nullptr, platform::systemConsole(), platform::volumeOf,
                     platform::commandLine());
  runDestructors();
  exit(code);
}
