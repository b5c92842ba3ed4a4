#include "stub/stub_switches.h"

#include "base/utf8_step.h"
#include "stub/command_words.h"

namespace {

enum class Next { Switch, Folder, RestOfLine };

bool is(const char* word, const char* text) {
  const char* rest = afterPrefix(word, text);
  return rest && !*rest;
}

// One word of a package that takes switches; false for one not its own.
bool takeSwitch(const char* word, bool runs, Next* next, SwitchRequest* out) {
  const char* rest;
  if (*next != Next::Switch) {
    if (*next == Next::RestOfLine) out->folder.append(' ');
    out->folder.append(word);
    if (*next == Next::Folder) *next = Next::Switch;
  } else if (is(word, "/s")) {
    out->quiet = true;
  } else if (is(word, "/?")) {
    out->usage = true;
  } else if ((rest = afterPrefix(word, "/d=")) != nullptr) {
    out->folder.assign(rest);
    out->wrong = out->wrong || !*rest;
    *next = Next::RestOfLine;
  } else if (runs) {
    return false;
  } else if (is(word, "-o") || is(word, "--target")) {
    *next = Next::Folder;
  } else if ((rest = afterPrefix(word, "-o")) != nullptr) {
    out->folder.assign(rest);
  } else if (!is(word, "-y")) {
    return false;
  }
  return true;
}

size_t lengthOf(const char16_t* text) {
  size_t n = 0;
  while (text[n]) ++n;
  return n;
}

}  // namespace

void readSwitches(const char16_t* line, bool switches, bool runs, SwitchRequest* out) {
  size_t n = lengthOf(line) + 1;
  char16_t* word = static_cast<char16_t*>(malloc(n * sizeof(char16_t)));
  char* narrow = static_cast<char*>(malloc(3 * n));
  char16_t* passed = out->passed = static_cast<char16_t*>(malloc(n * sizeof(char16_t)));
  if (!word || !narrow || !passed) outOfMemory();
  Next next = Next::Switch;
  for (const char16_t* p = afterProgramName(line); *p; p = skipBlanks(p)) {
    const char16_t* start = p;
    p = readWord(p, word);
    if (switches && narrowUtf16(word, narrow, 3 * n) && takeSwitch(narrow, runs, &next, out)) {
      continue;
    }
    out->wrong = out->wrong || (switches && !runs);
    if (!runs) continue;
    *passed++ = u' ';
    while (start < p) *passed++ = *start++;
  }
  *passed = u'\0';
  out->wrong = out->wrong || next == Next::Folder;
  size_t size = out->folder.size();
  char last = size ? out->folder.c_str()[size - 1] : '\\';
  if (last != '\\' && last != '/') out->folder.append('\\');
  free(word);
  free(narrow);
}

void appendUsage(const char* packageName, Text* out) {
  const char* name = packageName;
  for (const char* p = packageName; *p; ++p) {
    if (*p == '\\' || *p == '/') name = p + 1;
  }
  out->append("Usage: ");
  out->append(name);
  out->append(
      " [/S] [/D=FOLDER]\n"
      "  /S         quiet: prints nothing, the exit code tells\n"
      "  /D=FOLDER  installs into FOLDER; the last switch, blanks need no quotes\n"
      "  /?         shows this text\n"
      "Without a program to run also -y, -o FOLDER, --target FOLDER; with one,\n"
      "the other arguments go to it.\n"
      "Exit codes: 0 installed (or the program's own code), 1 failed, 2 wrong switches\n");
}
