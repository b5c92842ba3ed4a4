/*
 * Asks the system anew on each call; nothing is kept here.
 */
#include <windows.h>

#include "platform/names_code_page.h"

namespace platform {

uint32_t namesCodePage() { return GetACP(); }

}  // namespace platform
