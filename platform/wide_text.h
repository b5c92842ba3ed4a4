// Narrow texts of a package in UTF-16, for the wide file and console calls.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace platform {

/// Converts the NUL-terminated `text` from `codePage` into `out`, NUL-terminated
/// within `room` units. Code page 0 reads it as the narrow calls would (the
/// ANSI code page, no byte refused). False for a byte that is invalid in the
/// code page, a code page the system lacks, or a result that does not fit.
bool widen(const char* text, uint32_t codePage, char16_t* out, size_t room);

}  // namespace platform
