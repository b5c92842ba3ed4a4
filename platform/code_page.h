// Texts of a package's names: from the code page they were written in to
// UTF-16, and from UTF-16 to the program's own narrow texts.
#pragma once

#include <stdint.h>

#include <string>

namespace platform {

/// Decodes `bytes` of Windows code page `codePage` (not 65001, which the
/// caller decodes itself). False when a byte sequence is invalid in it or the
/// system has no such code page.
bool decodeCodePage(uint32_t codePage, const std::string& bytes, std::u16string* out);

/// The program's narrow form of `text`: UTF-8 on POSIX, the ANSI code page on
/// Windows. False when a character has no form there.
bool toProgramText(const std::u16string& text, std::string* out);

}  // namespace platform
