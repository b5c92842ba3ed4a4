#include "common/format/run_command.h"

#include "common/format/package_places.h"

size_t runProgramLength(const char* command) {
  size_t n = 0;
  while (command[n] && command[n] != ' ') ++n;
  return n;
}

bool runProgramAbsolute(const char* program, size_t n, bool places) {
  if (n > 0 && (program[0] == '\\' || program[0] == '/')) return true;
  bool letter = n > 1 && ((program[0] | 0x20) >= 'a' && (program[0] | 0x20) <= 'z');
  if (letter && program[1] == ':') return true;
  size_t length = 0;
  return places && placeOf(program, &length) && length <= n;
}
