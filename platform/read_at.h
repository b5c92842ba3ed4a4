// Reading an open file at any offset below 4 GiB and beyond, without moving
// through it: a package is read record by record, never held whole.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

namespace platform {

/// Reads exactly `n` bytes at `offset` of `file` into `out`; false when the
/// file ends before them or the read fails.
bool readAt(FILE* file, uint64_t offset, void* out, size_t n);

}  // namespace platform
