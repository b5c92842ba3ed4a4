/*
 * GetConsoleMode fails on a handle that is no console, so redirected errors give false.
 */
#include <windows.h>

#include "platform/error_terminal.h"

namespace platform {

bool errorIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

}  // namespace platform
