#include "stub/stub_switches.h"

#include <string.h>

#include "platform/wide_text.h"
#include "stub/command_words.h"

namespace {

// The switches in one text, each ended by its zero: the words that are
// whole ("/s" to "--target"), then those that start a word. A table of
// pointers would cost the stub a relocation apiece.
constexpr char Switches[] = "/s\0/?\0-y\0--target\0-o\0/d=";
enum Switch { Quiet, Usage, Yes, Target, Letter, Folder, None };

// Which switch `word` is (case ignored), the rest of it after the switch in `*rest`.
Switch switchOf(const char16_t* word, const char16_t** rest) {
  int which = Quiet;
  for (const char* s = Switches; which < None; s += strlen(s) + 1, ++which) {
    *rest = afterText(word, s);
    if (*rest && (which >= Letter || !**rest)) break;
  }
  return static_cast<Switch>(which);
}

}  // namespace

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
    Switch which = switches ? switchOf(word, &rest) : None;
    // The peers' spellings only where a program's arguments cannot hold them.
    if (runs && which >= Yes && which <= Letter) which = None;
    if (which == Folder) {
      // The folder is the rest of the line, so that blanks need no quotes.
      char16_t* folder = word;
      while (*rest) *folder++ = *rest++;
      while (*p) *folder++ = *p++;
      *folder = u'\0';
      rest = word;
    } else if (which == Target || (which == Letter && !*rest)) {
      p = readWord(skipBlanks(p), word);  // the folder is the next word
      rest = word;
    }
    if (which >= Target && which <= Folder) {
      if (!platform::narrow(rest, codePage, out->folder, PathRoom - 1) || !*rest) {
        out->wrong = true;
      }
    } else if (which == Quiet) {
      out->quiet = true;
    } else if (which == Usage) {
      out->usage = true;
    } else if (which == None && runs) {
      *passed++ = u' ';
      while (start < p) *passed++ = *start++;
    } else if (which == None && switches) {
      out->wrong = true;
    }
    if (which == Folder) break;
  }
  *passed = u'\0';
  size_t size = 0;
  while (out->folder[size]) ++size;
  if (size && out->folder[size - 1] != '\\' && out->folder[size - 1] != '/') {
    out->folder[size] = '\\';
  }
}
