#include "stub/run_program.h"

#include <stdlib.h>
#include <string.h>

#include "base/utf8_step.h"
#include "common/messages.h"
#include "common/reporter.h"
#include "platform/program_start.h"

namespace {

// The path below `extract` of an entry there, equal to the `n` bytes of `run`.
bool namesEntry(const char* run, size_t n, const RecordList<FileEntry>& entries,
                const char* extract) {
  Text candidate;
  candidate.append(run, n);
  size_t skip = strlen(extract);
  for (const FileEntry& entry : entries) {
    if (strncmp(entry.folder, extract, skip) != 0) continue;
    const char* name = afterPrefix(candidate.c_str(), entry.folder + skip);
    if (name && (name = afterPrefix(name, entry.name)) != nullptr && !*name) return true;
  }
  return false;
}

// `text` in UTF-16 in a block of its own (free it); null when it is no UTF-8.
char16_t* widened(const char* text, size_t extra) {
  size_t room = strlen(text) + 1 + extra;
  char16_t* wide = static_cast<char16_t*>(malloc(room * sizeof(char16_t)));
  if (!wide) outOfMemory();
  if (widenUtf8(text, wide, room)) return wide;
  free(wide);
  return nullptr;
}

size_t lengthOf(const char16_t* text) {
  size_t n = 0;
  while (text[n]) ++n;
  return n;
}

}  // namespace

size_t programLength(const char* run, const RecordList<FileEntry>& entries, const char* extract) {
  size_t first = strcspn(run, " ");
  for (size_t n = strlen(run); n > first; --n) {
    if ((run[n] == ' ' || run[n] == '\0') && namesEntry(run, n, entries, extract)) return n;
  }
  return first;
}

bool programPath(const char* program, const char* installFolder, bool places,
                 PlaceLookup lookup, Text* out) {
  size_t length;
  if (places && placeOf(program, &length)) return resolvePlace(program, lookup, out);
  bool absolute = program[0] == '\\' || program[0] == '/' || (program[0] && program[1] == ':');
  out->assign(absolute ? "" : installFolder);
  out->append(program);
  return true;
}

bool startProgram(const char* program, const char* arguments, const char16_t* passed,
                  const char* folder, uint32_t* exitCode) {
  // The program quoted, as no name holds a quote, then what follows it.
  Text head("\"");
  head.append(program);
  head.append('"');
  head.append(arguments);
  size_t tail = lengthOf(passed);
  char16_t* path = widened(program, 0);
  char16_t* line = widened(head.c_str(), tail);
  char16_t* current = widened(folder, 0);
  bool started = path && line && current;
  if (started) {
    memcpy(line + lengthOf(line), passed, (tail + 1) * sizeof(char16_t));
    started = platform::runProgram(path, line, *folder ? current : nullptr, exitCode);
  }
  free(path);
  free(line);
  free(current);
  if (!started) reporter.setError(msg::CannotStart, program);
  return started;
}
