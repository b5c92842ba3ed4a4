// Free disk space available to the calling user.
#pragma once

#include <stdint.h>

namespace platform {

/// Free bytes on the file system that holds `where`: a folder, a drive given as
/// letter and colon, or "" for the current directory. False when unknown.
bool freeBytes(const char* where, uint64_t* out);

}  // namespace platform
