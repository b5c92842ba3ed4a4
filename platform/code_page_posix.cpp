#include "platform/code_page.h"

namespace platform {

uint32_t textCodePage() { return 65001; }

}  // namespace platform
