// The process's own use through K32GetProcessMemoryInfo, which KERNEL32 has
// had since Windows 7: no PSAPI.dll import.
#define PSAPI_VERSION 2
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include "platform/work_memory.h"

namespace platform {
namespace {

uint64_t least(uint64_t a, uint64_t b) { return a < b ? a : b; }

// What the job object the process runs in, if any, leaves it beside the
// memory it has committed; UINT64_MAX without a limit.
uint64_t jobLeaves() {
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION job = {};
  if (!QueryInformationJobObject(nullptr, JobObjectExtendedLimitInformation, &job, sizeof job,
                                 nullptr)) {
    return UINT64_MAX;
  }
  DWORD flags = job.BasicLimitInformation.LimitFlags;
  uint64_t limit = UINT64_MAX;
  if (flags & JOB_OBJECT_LIMIT_PROCESS_MEMORY) limit = least(limit, job.ProcessMemoryLimit);
  if (flags & JOB_OBJECT_LIMIT_JOB_MEMORY) limit = least(limit, job.JobMemoryLimit);
  if (limit == UINT64_MAX) return limit;
  PROCESS_MEMORY_COUNTERS own = {};
  own.cb = sizeof own;
  uint64_t used =
      GetProcessMemoryInfo(GetCurrentProcess(), &own, sizeof own) ? own.PagefileUsage : 0;
  return limit > used ? limit - used : 0;
}

}  // namespace

// The address space left is what a 32-bit builder can still map.
WorkMemory workMemory() {
  MEMORYSTATUSEX status = {};
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) return {uint64_t{1} << 30, uint64_t{1} << 29};
  uint64_t physical = status.ullTotalPhys;
  uint64_t granted = least(least(physical, status.ullAvailVirtual), jobLeaves());
  uint64_t spare = least(granted, least(status.ullAvailPhys, physical / 2));
  return {granted, spare};
}

}  // namespace platform
