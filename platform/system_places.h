// The folders the system names for the machine and the user.
#pragma once

#include <stddef.h>

namespace platform {

/// The value of the environment variable `name` in `out` (`room` units,
/// NUL-terminated); false when it is unset, empty or does not fit.
bool environmentText(const char16_t* name, char16_t* out, size_t room);

/// The user's temporary folder, with its trailing separator; false when unknown.
bool temporaryFolder(char16_t* out, size_t room);

}  // namespace platform
