/*
 * Caps RLIMIT_AS at the process's current size, read from /proc/self/statm, plus an allowance,
 * once free heap memory has gone back to the kernel.
 */
#include "tests/support/address_space.h"

#include <malloc.h>
#include <stdio.h>
#include <sys/resource.h>
#include <unistd.h>

namespace testing_support {

bool addressSpaceLimits() {
#ifdef __SANITIZE_ADDRESS__
  return false;
#else
  return true;
#endif
}

void mapBigAllocations() { mallopt(M_MMAP_THRESHOLD, 128 << 10); }

void limitAddressSpace(size_t more) {
  malloc_trim(0);
  unsigned long pages = 0;
  FILE* statm = fopen("/proc/self/statm", "r");
  if (!statm || fscanf(statm, "%lu", &pages) != 1) _exit(120);
  fclose(statm);
  rlimit limit;
  getrlimit(RLIMIT_AS, &limit);
  // The first statm field counts pages: 1000 pages of 4096 bytes with `more` at 1048576 give
  // 5144576.
  limit.rlim_cur = pages * static_cast<unsigned long>(sysconf(_SC_PAGESIZE)) + more;
  if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(121);
}

}  // namespace testing_support
