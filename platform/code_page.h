// Code pages of the builder's texts: the one its names are in and the
// program's own narrow texts.
#pragma once

#include <stdint.h>

#include <string>

namespace platform {

/// Decodes `text` from the ANSI code page into UTF-16; false where there is
/// no such code page (POSIX) or the text does not convert.
bool decodeAnsi(const std::string& text, std::u16string* out);

/// The program's narrow `text` (the ANSI code page on Windows) as UTF-8; on
/// POSIX, where names are bytes, `text` as it is.
std::string programTextToUtf8(const std::string& text);

/// UTF-8 `text` as the program prints it: in the ANSI code page on Windows,
/// with "?" for what it lacks; on POSIX as it is.
std::string utf8ToProgramText(const std::string& text);

}  // namespace platform
