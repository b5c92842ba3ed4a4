// Texts in the machine's ANSI code page, where the system has one.
#pragma once

#include <string>

namespace platform {

/// Decodes `text` from the ANSI code page into UTF-16; false where there is
/// no such code page (POSIX) or the text does not convert.
bool decodeAnsi(const std::string& text, std::u16string* out);

}  // namespace platform
