// Code pages of the texts that enter the builder, which holds them in UTF-8:
// the program's own narrow texts (its arguments) and saved descriptions.
#pragma once

#include <stdint.h>

#include <string>

namespace platform {

/// The program's narrow `text` (the ANSI code page on Windows) as UTF-8; on
/// POSIX, where names are bytes, `text` as it is.
std::string programTextToUtf8(const std::string& text);

/// A saved description's bytes as UTF-8: as they are when they are UTF-8 (or
/// on POSIX), else read in the ANSI code page, as earlier Windows builders saved.
std::string savedTextToUtf8(const std::string& text);

}  // namespace platform
