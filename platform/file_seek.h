// Seeking an open file by a 64-bit offset, so a package's areas may lie past 2 GiB.
#pragma once

#include <stdint.h>
#include <stdio.h>

namespace platform {

/// Moves `file` to `offset` from its start; false when the system refuses.
bool seekFile(FILE* file, uint64_t offset);

}  // namespace platform
