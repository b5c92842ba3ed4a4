#include <stdio.h>

#include "platform/console_input.h"

namespace platform {

bool readInputByte(char* c) {
  int read = fgetc(stdin);
  if (read == EOF) return false;
  *c = static_cast<char>(read);
  return true;
}

char typedToProgram(char c) { return c; }

}  // namespace platform
