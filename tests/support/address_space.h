// Memory running short, for tests of what the programs do then: a forked
// child (a death test's statement) limits its own address space, so that
// allocations beyond it fail. Native builds only.
#pragma once

#include <stddef.h>

namespace testing_support {

/// False where a limit cannot hold: AddressSanitizer maps terabytes of
/// shadow up front.
bool addressSpaceLimits();

/// Big allocations map memory of their own and give it back when freed, so
/// that none is left in the heap to be had past a limit. Call first thing.
void mapBigAllocations();

/// From now on the process may map at most `more` bytes beyond what it has.
void limitAddressSpace(size_t more);

}  // namespace testing_support
