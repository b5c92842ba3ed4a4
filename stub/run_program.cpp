#include "stub/run_program.h"

#include <stdlib.h>

#include "common/format/package_format.h"
#include "common/messages.h"
#include "common/reporter.h"
#include "common/text.h"
#include "platform/program_start.h"
#include "platform/wide_text.h"

namespace {

// The longest command line the system starts, in units.
constexpr size_t LineRoom = 32768;

}  // namespace

bool startProgram(const char* program, const char* arguments, const char16_t* passed,
                  const char* folder, uint32_t codePage, uint32_t* exitCode) {
  // The program quoted, as no name holds a quote, then what follows it.
  Text head("\"");
  head.append(program);
  head.append('"');
  head.append(arguments);
  char16_t current[PathRoom];
  char16_t* line = static_cast<char16_t*>(malloc(LineRoom * sizeof(char16_t)));
  if (!line) outOfMemory();
  bool started = platform::widen(head.c_str(), codePage, line, LineRoom) &&
                 platform::widen(folder, codePage, current, PathRoom);
  char16_t* at = line;
  while (*at) ++at;
  for (; started; ++at, ++passed) {
    started = at < line + LineRoom;
    if (started && !(*at = *passed)) break;
  }
  started = started && platform::runProgram(line, *folder ? current : nullptr, exitCode);
  free(line);
  if (!started) reporter.setError(msg::CannotStart, program);
  return started;
}
