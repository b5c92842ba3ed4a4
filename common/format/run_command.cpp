#include "common/format/run_command.h"

#include <string.h>

#include "common/format/package_places.h"

size_t runProgramLength(const char* command, PackagedPath packaged, void* context) {
  size_t n = strlen(command);
  size_t firstBlank = n;
  // From the whole text down to each blank, longest first.
  for (size_t end = n + 1; end-- > 0;) {
    if (end < n && command[end] != ' ') continue;
    if (end < n) firstBlank = end;
    if (end > 0 && packaged(context, command, end)) return end;
  }
  return firstBlank;
}

bool runProgramAbsolute(const char* program, size_t n, bool places) {
  if (n > 0 && (program[0] == '\\' || program[0] == '/')) return true;
  bool letter = n > 1 && ((program[0] | 0x20) >= 'a' && (program[0] | 0x20) <= 'z');
  if (letter && program[1] == ':') return true;
  size_t length = 0;
  return places && placeOf(program, &length) && length <= n;
}
