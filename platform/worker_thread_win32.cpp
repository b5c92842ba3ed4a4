#include <windows.h>

#include "platform/worker_thread.h"

namespace platform {
namespace {

DWORD WINAPI run(void* start) {
  const ThreadStart* taken = static_cast<const ThreadStart*>(start);
  taken->job(taken->context);
  return 0;
}

}  // namespace

// Those of its affinity mask: a process held to fewer gains nothing from more.
// The process's own pseudo-handle, -1, saves an import of GetCurrentProcess.
uint32_t processorCount() {
  DWORD_PTR mask = 0, system = 0;
  uint32_t count = 0;
  if (GetProcessAffinityMask(reinterpret_cast<HANDLE>(-1), &mask, &system)) {
    for (; mask; mask &= mask - 1) ++count;
  }
  return count ? count : 1;
}

// A 32-bit process has little address space: a reservation of 64 KiB, not
// the program's 2 MiB, for each thread.
intptr_t startThread(const ThreadStart* start) {
  HANDLE thread = CreateThread(nullptr, 64 << 10, run, const_cast<ThreadStart*>(start),
                               STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  return reinterpret_cast<intptr_t>(thread);
}

void pauseForThread(intptr_t thread) { WaitForSingleObject(reinterpret_cast<HANDLE>(thread), 1); }

void joinThread(intptr_t thread) {
  HANDLE handle = reinterpret_cast<HANDLE>(thread);
  WaitForSingleObject(handle, INFINITE);
  CloseHandle(handle);
}

}  // namespace platform
