// The environment the system hands every program, where Windows names the
// folders of a machine and of a user (ProgramFiles, LOCALAPPDATA, windir...).
#pragma once

#include <stdint.h>

namespace platform {

/// The value of the environment variable `name` in `out`, NUL-terminated
/// within `room` units. False when it is unset or empty, or does not fit.
bool environmentValue(const char16_t* name, char16_t* out, uint32_t room);

}  // namespace platform
