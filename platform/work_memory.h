// How much memory the builder's compression may take at once, so that it
// neither pushes the machine into swap nor runs out of address space.
#pragma once

#include <stdint.h>

namespace platform {

/// Half the physical memory, at most half of what the process can address.
uint64_t workMemory();

}  // namespace platform
