// The running program's own file.
#pragma once

#include <stdio.h>

namespace platform {

constexpr int OwnPathRoom = 260;

/// Full path of the running program in the program's code page, cut at 259
/// characters. False when the system does not tell it.
bool ownProgramPath(char (&path)[OwnPathRoom]);

/// Opens the running program's file for binary reading, by its full native
/// path (wide on Windows), retrying for about a second while another process
/// holds it exclusively. Null when it cannot be opened.
FILE* openOwnProgram();

}  // namespace platform
