#include <windows.h>

#include "platform/command_args.h"

namespace platform {

const char16_t* commandLine() { return reinterpret_cast<const char16_t*>(GetCommandLineW()); }

}  // namespace platform
