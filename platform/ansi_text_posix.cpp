// Paths and texts are bytes here: there is no ANSI code page to fall back on.
#include "platform/ansi_text.h"

namespace platform {

bool decodeAnsi(const std::string&, std::u16string*) { return false; }

}  // namespace platform
