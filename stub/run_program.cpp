#include "stub/run_program.h"

#include <stdlib.h>

#include "common/format/package_check.h"
#include "common/messages.h"
#include "common/reporter.h"
#include "platform/program_start.h"
#include "platform/wide_text.h"

namespace {

// The longest command line the system starts, in units.
constexpr size_t LineRoom = 32768;

// `text` in UTF-16 at `at`, before `end`; returns where its NUL went, null
// when it does not fit (or `at` is null).
char16_t* widenAt(char16_t* at, const char16_t* end, const char* text, uint32_t codePage) {
  if (!at || at >= end || !platform::widen(text, codePage, at, static_cast<size_t>(end - at))) {
    return nullptr;
  }
  while (*at) ++at;
  return at;
}

}  // namespace

bool startProgram(const char* program, const char* arguments, const char16_t* passed,
                  const char* folder, uint32_t codePage, uint32_t* exitCode) {
  char16_t* path = static_cast<char16_t*>(malloc(3 * LineRoom * sizeof(char16_t)));
  if (!path) outOfMemory();
  char16_t* current = path + LineRoom;
  char16_t* line = current + LineRoom;
  char16_t* end = line + LineRoom;
  // The program quoted, as no name holds a quote, then what follows it.
  line[0] = u'"';
  char16_t* at = widenAt(line + 1, end, program, codePage);
  if (at) *at++ = u'"';
  at = widenAt(at, end, arguments, Utf8CodePage);
  for (; at && at < end; ++passed) {
    if (!(*at++ = *passed)) break;
  }
  bool started = at && at <= end && at[-1] == u'\0' && widenAt(path, current, program, codePage) &&
                 widenAt(current, line, folder, codePage) &&
                 platform::runProgram(path, line, *folder ? current : nullptr, exitCode);
  free(path);
  if (!started) reporter.setError(msg::CannotStart, program);
  return started;
}
