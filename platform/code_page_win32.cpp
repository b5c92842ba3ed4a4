#include <windows.h>

#include "platform/code_page.h"

namespace platform {

uint32_t textCodePage() { return GetACP(); }

}  // namespace platform
