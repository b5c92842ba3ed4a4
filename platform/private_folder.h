// A folder of the run's own under the user's temporary folder.
#pragma once

#include <stddef.h>

namespace platform {

constexpr size_t PrivateFolderRoom = 272;

/// Makes a new folder under the user's temporary folder, one that did not
/// exist before (the call that makes it fails on an existing one), and puts
/// its full path with a trailing separator in `out` (`room` units, at least
/// PrivateFolderRoom). False when none can be made.
bool makePrivateFolder(char16_t* out, size_t room);

/// Removes the empty folder `folder` (no trailing separator); false when it
/// stays, as one that still holds something does.
bool removeEmptyFolder(const char16_t* folder);

}  // namespace platform
