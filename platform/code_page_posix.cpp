#include "platform/code_page.h"

namespace platform {

// Paths and texts are bytes here: there is no ANSI code page to fall back on.
bool decodeAnsi(const std::string&, std::u16string*) { return false; }

std::string programTextToUtf8(const std::string& text) { return text; }

std::string utf8ToProgramText(const std::string& text) { return text; }

}  // namespace platform
