#include <stdio.h>
#include <windows.h>

#include "platform/console_input.h"

namespace platform {

bool readInputByte(char* c) {
  int read = fgetc(stdin);
  if (read == EOF) return false;
  *c = static_cast<char>(read);
  return true;
}

char typedToProgram(char c) {
  char in[1] = {c};
  char out[1] = {c};
  OemToCharBuffA(in, out, 1);
  return out[0];
}

}  // namespace platform
