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

/// The bytes "save" writes for the UTF-8 `text`: on Windows in the ANSI code
/// page, as earlier builders saved, unless a character has no form there (a
/// name read through the wide calls); then UTF-8, which nothing loses.
std::string utf8ToSavedText(const std::string& text);

}  // namespace platform
