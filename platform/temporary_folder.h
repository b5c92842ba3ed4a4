// A folder of a run's own under the user's temporary folder, and its removal
// with everything in it once the run is over.
#pragma once

#include <stdint.h>

namespace platform {

/// Makes a new folder under the user's temporary folder, under a name no
/// other folder there has (it is made by this call, never one that existed),
/// and writes its path, ending in its separator, to `out` (`room` units).
/// False, `out` empty, when it cannot be made.
bool makeTemporaryFolder(char16_t* out, uint32_t room);

/// Removes everything in `folder` (a path ending in its separator, in a
/// buffer of `room` units that the call writes past the path's end, leaving
/// the path as it was) and then the folder itself, read-only and hidden files
/// too. A link inside it is removed, never what it points to. What cannot be
/// removed stays.
void removeFolderTree(char16_t* folder, uint32_t room);

}  // namespace platform
