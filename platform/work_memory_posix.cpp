/*
 * Halves the smaller of physical and addressable memory.
 */
#include <unistd.h>

#include "platform/work_memory.h"

namespace platform {

uint64_t workMemory() {
  long pages = sysconf(_SC_PHYS_PAGES);
  long pageSize = sysconf(_SC_PAGESIZE);
  // When sysconf gives no answer, 1 GiB is assumed, so the result is 512 MiB.
  uint64_t physical = pages > 0 && pageSize > 0 ? uint64_t(pages) * uint64_t(pageSize) : 1u << 30;
  uint64_t addressable = sizeof(void*) == 4 ? uint64_t{1} << 31 : physical;
  return (physical < addressable ? physical : addressable) / 2;
}

}  // namespace platform
