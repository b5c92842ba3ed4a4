#include "stub/run_program.h"

#include <stdlib.h>
#include <string.h>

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

bool startProgram(Reporter& report, const char* program, const char* arguments,
                  const char16_t* passed, const char* folder, uint32_t codePage,
                  uint32_t* exitCode) {
  // The program quoted, as no name holds a quote, then what follows it.
  Text head("\"");
  head.append(program);
  head.append('"');
  head.append(arguments);
  char16_t current[PathRoom];
  char16_t* line = static_cast<char16_t*>(malloc(LineRoom * sizeof(char16_t)));
  if (!line) outOfMemory();
  // One call for both texts: each call of it is its own copy of the code.
  const char* texts[] = {head.c_str(), folder};
  char16_t* wide[] = {line, current};
  bool started = true;
  for (int i = 0; i < 2 && started; ++i) {
    started = platform::widen(texts[i], codePage, wide[i], i ? PathRoom : LineRoom);
  }
  size_t n = 0;
  size_t m = 0;
  while (line[n]) ++n;
  while (passed[m]) ++m;
  started = started && n + m < LineRoom;
  if (started) memcpy(line + n, passed, (m + 1) * sizeof(char16_t));
  started = started && platform::runProgram(line, *folder ? current : nullptr, exitCode);
  free(line);
  if (!started) report.setError(msg::CannotStart, program);
  return started;
}
