// How much memory the builder's compression may take, from the limits the
// process runs under and what the machine has free, so that a build neither
// pushes the machine into swap nor runs past a container's limit or out of
// address space.
#pragma once

#include <stdint.h>

namespace platform {

struct WorkMemory {
  /// The most the process may still take under its limits: a control group's
  /// or job object's, the address space and data limits, the address space
  /// of a 32-bit process, the physical memory. The same under the same
  /// limits, so that what depends on it is the same too.
  uint64_t granted;
  /// Of that, what it may take now: what the system (and a control group)
  /// has free, at most half the physical memory. Changes with what else runs.
  uint64_t spare;
};

/// Never fails: a limit that cannot be read limits nothing.
WorkMemory workMemory();

}  // namespace platform
