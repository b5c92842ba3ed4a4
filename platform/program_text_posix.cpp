/*
 * Hands the text back unchanged, without checking that it is UTF-8.
 */
#include "platform/program_text.h"

namespace platform {

std::string utf8ToProgramText(const std::string& text) { return text; }

}  // namespace platform
