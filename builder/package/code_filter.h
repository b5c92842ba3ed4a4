// Which branch filter suits a file: a Windows executable gets the one of its
// machine's code, told by its headers.
#pragma once

#include <stddef.h>
#include <stdint.h>

/// Enough of a file's start to hold the headers of any usual executable.
constexpr uint32_t CodeHeadSize = 4096;

/// The filter (branch_filters.h) for the file whose first `n` bytes are
/// `head`: when they hold an MZ header pointing to a PE header, the one of its
/// machine; else NoFilter.
uint8_t codeFilter(const uint8_t* head, size_t n);
