// Fixed-size records gathered in a package's buffer until it is full, so that
// settings and entries go out in as few writes as fit.
#pragma once

#include <stdint.h>

#include "common/file_operations.h"

/// Appends one record of `size` bytes to `package`'s buffer and writes the
/// buffer out when a further record of that size would not fit.
void appendRecord(FileOperations& package, const void* record, uint32_t size);

/// Writes out what the buffer holds, if anything, and empties it.
void flushRecords(FileOperations& package);
