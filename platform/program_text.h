// The program's printed texts. The builder holds its texts in UTF-8; on
// Windows it prints them in the ANSI code page, as it always did.
#pragma once

#include <string>

namespace platform {

/// UTF-8 `text` as the program prints it: in the ANSI code page on Windows,
/// with "?" for what it lacks; on POSIX as it is.
std::string utf8ToProgramText(const std::string& text);

}  // namespace platform
