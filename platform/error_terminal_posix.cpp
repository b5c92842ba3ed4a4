/*
 * Asks isatty about standard error; its error return also means no terminal.
 */
#include <unistd.h>

#include "platform/error_terminal.h"

namespace platform {

bool errorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace platform
