/*
 * Reads standard input through stdio and hands typed lines on unchanged.
 */
#include <stdio.h>

#include "platform/console_input.h"

namespace platform {

bool readInputByte(char* c) {
  // An int keeps the byte FF apart from EOF.
  int read = fgetc(stdin);
  if (read == EOF) return false;
  *c = static_cast<char>(read);
  return true;
}

std::string typedToUtf8(const std::string& line) { return line; }

}  // namespace platform
