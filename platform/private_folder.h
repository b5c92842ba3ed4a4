// A folder of the run's own under the user's temporary folder, and its removal.
#pragma once

#include <stddef.h>

namespace platform {

constexpr size_t PrivateFolderRoom = 262;

/// Makes a new folder under the user's temporary folder, one that did not
/// exist before (the call that makes it fails on an existing one), and puts
/// its full path with a trailing separator in `out` (`room` units, at least
/// PrivateFolderRoom). False when none can be made.
bool makePrivateFolder(char16_t* out, size_t room);

/// Removes `folder` (as makePrivateFolder gave it) and everything below it,
/// read-only files too; links are removed, never followed. Best effort: what
/// another program still holds open stays.
void removeFolderTree(const char16_t* folder);

}  // namespace platform
