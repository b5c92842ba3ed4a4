// Starting a program and waiting for its end.
#pragma once

#include <stdint.h>

namespace platform {

/// Runs the program the whole `commandLine` names first (its full path in
/// quotes, then its arguments as the C runtime reads them; the system may
/// write into it) in `folder` (null: the current one), sharing the console,
/// and waits for it to end. The program's exit code in `*exitCode`; false
/// when it could not be started. POSIX, for the tests, hands the command
/// line to /bin/sh instead.
bool runProgram(char16_t* commandLine, const char16_t* folder, uint32_t* exitCode);

/// `path` made full against the current folder, in `out` (`room` units), so
/// that a program started in another folder is still found, and so is a
/// script, which the system hands its interpreter by the path as given.
/// False when it does not fit.
bool fullPath(const char16_t* path, char16_t* out, uint32_t room);

}  // namespace platform
