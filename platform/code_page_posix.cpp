#include "platform/code_page.h"

namespace platform {

// Paths and texts are bytes here: there is no ANSI code page to fall back on.
std::string programTextToUtf8(const std::string& text) { return text; }

std::string savedTextToUtf8(const std::string& text) { return text; }

std::string utf8ToSavedText(const std::string& text) { return text; }

}  // namespace platform
