/*
 * Halves the smaller of physical memory and the process's address space.
 */
#include <windows.h>

#include "platform/work_memory.h"

namespace platform {

uint64_t workMemory() {
  MEMORYSTATUSEX status = {};
  // The call fails unless the structure's size is filled in first.
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) return uint64_t{1} << 29;
  uint64_t physical = status.ullTotalPhys, addressable = status.ullTotalVirtual;
  return (physical < addressable ? physical : addressable) / 2;
}

}  // namespace platform
