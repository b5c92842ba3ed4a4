/*
 * Answers with a fixed number, whatever the locale of the process.
 */
#include "platform/names_code_page.h"

namespace platform {

uint32_t namesCodePage() { return 65001; }

}  // namespace platform
