#include "platform/command_args.h"

namespace platform {

const char16_t* commandLine() { return u""; }

}  // namespace platform
