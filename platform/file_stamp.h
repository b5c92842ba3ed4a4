// Restoring an extracted file's modification time and attributes.
#pragma once

#include <stdint.h>

namespace platform {

enum class StampResult { Done, NotOpened, NotClosed };

/// Opens the existing file, sets its last-write time (`modified`, seconds since
/// 1970-01-01 UTC, the full 64-bit value) and its Windows attribute bits, and
/// closes it. Failures to set the time or the bits are ignored.
StampResult stampFile(const char* path, int64_t modified, uint32_t attributes);

}  // namespace platform
