#include "stub/stub_switches.h"

#include "platform/wide_text.h"
#include "stub/command_words.h"

void readSwitches(const char16_t* line, bool switches, bool runs, uint32_t codePage,
                  SwitchRequest* out) {
  size_t n = 1;
  while (line[n - 1]) ++n;
  // The passed words first, where the request frees them; then a word.
  char16_t* passed = out->passed = static_cast<char16_t*>(malloc(2 * n * sizeof(char16_t)));
  if (!passed) outOfMemory();
  char16_t* word = passed + n;
  for (const char16_t* p = afterProgramName(line); *p; p = skipBlanks(p)) {
    const char16_t* start = p;
    p = readWord(p, word);
    const char16_t* rest;
    if (switches && (rest = afterText(word, "/d=")) != nullptr) {
      // The folder is the rest of the line, so that blanks need no quotes.
      char16_t* folder = word;
      while (*rest) *folder++ = *rest++;
      while (*p) *folder++ = *p++;
      *folder = u'\0';
      out->wrong =
          out->wrong || !platform::narrow(word, codePage, out->folder, PathRoom - 1) || !word[0];
      break;
    }
    // The peers' spellings, where a program's arguments cannot hold them.
    bool own = switches && !runs;
    bool target = own && (rest = afterText(word, "--target")) != nullptr && !*rest;
    bool letter = own && !target && (rest = afterText(word, "-o")) != nullptr;
    if (target || (letter && !*rest)) {
      p = readWord(skipBlanks(p), word);  // the folder is the next word
      rest = word;
    }
    if (target || letter) {
      out->wrong =
          out->wrong || !platform::narrow(rest, codePage, out->folder, PathRoom - 1) || !*rest;
      continue;
    }
    bool quiet = switches && (rest = afterText(word, "/s")) != nullptr && !*rest;
    bool usage = switches && (rest = afterText(word, "/?")) != nullptr && !*rest;
    bool yes = own && (rest = afterText(word, "-y")) != nullptr && !*rest;  // nothing to confirm
    out->quiet = out->quiet || quiet;
    out->usage = out->usage || usage;
    if (quiet || usage || yes) continue;
    out->wrong = out->wrong || (switches && !runs);
    if (!runs) continue;
    *passed++ = u' ';
    while (start < p) *passed++ = *start++;
  }
  *passed = u'\0';
  size_t size = 0;
  while (out->folder[size]) ++size;
  if (size && out->folder[size - 1] != '\\' && out->folder[size - 1] != '/') {
    out->folder[size] = '\\';
  }
}
