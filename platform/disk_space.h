// Free disk space available to the calling user.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace platform {

/// Free bytes on the file system that holds `where`: a folder, a drive given as
/// letter and colon, or "" for the current directory. False when unknown.
bool freeBytes(const char* where, uint64_t* out);

/// The same for a UTF-16 `where`, such as a root "C:\" or "\\server\share\".
bool freeBytes(const char16_t* where, uint64_t* out);

/// The current folder (UTF-16), NUL-terminated within `room` units, whose volume
/// holds the paths that name no drive; false when unknown or it does not fit.
bool currentFolderWide(char16_t* out, size_t room);

}  // namespace platform
