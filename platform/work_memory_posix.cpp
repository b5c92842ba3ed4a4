#include <stdio.h>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/control_group.h"
#include "platform/work_memory.h"

namespace platform {
namespace {

uint64_t least(uint64_t a, uint64_t b) { return a < b ? a : b; }

// What `limit` leaves beside the `used` bytes; UINT64_MAX without a limit.
uint64_t under(rlim_t limit, uint64_t used) {
  if (limit == RLIM_INFINITY) return UINT64_MAX;
  return limit > used ? uint64_t{limit} - used : 0;
}

uint64_t softLimit(int resource) {
  rlimit limit;
  return getrlimit(resource, &limit) == 0 ? uint64_t{limit.rlim_cur} : RLIM_INFINITY;
}

// The process's own pages: all it maps, resident, data (with the stack).
struct OwnPages {
  unsigned long mapped = 0, resident = 0, shared = 0, text = 0, library = 0, data = 0;
};

OwnPages ownPages() {
  OwnPages pages;
  FILE* statm = fopen("/proc/self/statm", "r");
  if (!statm) return pages;
  if (fscanf(statm, "%lu %lu %lu %lu %lu %lu", &pages.mapped, &pages.resident, &pages.shared,
             &pages.text, &pages.library, &pages.data) != 6) {
    pages = OwnPages();
  }
  fclose(statm);
  return pages;
}

// MemAvailable: free memory and what the kernel can reclaim without swapping.
uint64_t availableMemory() {
  FILE* info = fopen("/proc/meminfo", "r");
  if (!info) return UINT64_MAX;
  char line[256];
  unsigned long long kib = 0;
  bool found = false;
  while (!found && fgets(line, sizeof line, info)) {
    found = sscanf(line, "MemAvailable: %llu kB", &kib) == 1;
  }
  fclose(info);
  return found ? uint64_t{kib} << 10 : UINT64_MAX;
}

}  // namespace

WorkMemory workMemory() {
  long pageCount = sysconf(_SC_PHYS_PAGES);
  long pageSize = sysconf(_SC_PAGESIZE);
  uint64_t page = pageSize > 0 ? uint64_t(pageSize) : 4096;
  uint64_t physical = pageCount > 0 ? uint64_t(pageCount) * page : uint64_t{1} << 30;
  OwnPages own = ownPages();
  GroupMemory group = groupMemory();
  uint64_t granted = least(physical, under(softLimit(RLIMIT_AS), own.mapped * page));
  granted = least(granted, under(softLimit(RLIMIT_DATA), own.data * page));
  granted =
      least(granted, group.limit > own.resident * page ? group.limit - own.resident * page : 0);
  if (sizeof(void*) == 4) granted = least(granted, uint64_t{1} << 31);
  uint64_t spare = least(least(granted, physical / 2), least(availableMemory(), group.left));
  return {granted, spare};
}

}  // namespace platform
