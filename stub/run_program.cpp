#include "stub/run_program.h"

#include <stdlib.h>
#include <string.h>

#include "common/format/package_format.h"
#include "common/messages.h"
#include "common/reporter.h"
#include "platform/program_start.h"
#include "platform/wide_text.h"

namespace {

// The longest command line the system starts, in units.
constexpr size_t LineRoom = 32768;

size_t lengthOf(const char16_t* text) {
  size_t n = 0;
  while (text[n]) ++n;
  return n;
}

}  // namespace

bool startProgram(Reporter& report, const char* program, const char* arguments,
                  const char16_t* passed, const char* folder, uint32_t codePage,
                  uint32_t* exitCode) {
  char16_t named[PathRoom];
  char16_t current[PathRoom];
  char16_t* line = static_cast<char16_t*>(malloc(LineRoom * sizeof(char16_t)));
  if (!line) outOfMemory();
  // The program full, as it starts in a folder that is not the current one,
  // and quoted, as no name holds a quote; then what follows it.
  line[0] = u'"';
  bool started = platform::widen(program, codePage, named, PathRoom) &&
                 platform::widen(folder, codePage, current, PathRoom) &&
                 platform::fullPath(named, line + 1, PathRoom);
  size_t n = started ? lengthOf(line) : 0;
  line[n++] = u'"';
  started = started && platform::widen(arguments, codePage, line + n, LineRoom - n);
  n = lengthOf(line);
  size_t m = lengthOf(passed);
  started = started && n + m < LineRoom;
  if (started) memcpy(line + n, passed, (m + 1) * sizeof(char16_t));
  started = started && platform::runProgram(line, *folder ? current : nullptr, exitCode);
  free(line);
  if (!started) report.setError(msg::CannotStart, program);
  return started;
}
