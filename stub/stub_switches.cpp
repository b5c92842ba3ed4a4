#include "stub/stub_switches.h"

#include "platform/wide_text.h"
#include "stub/command_words.h"

namespace {

// The rest of `word` after `text` (ASCII, lower case), case ignored; null
// when `word` does not start with it.
const char16_t* after(const char16_t* word, const char* text) {
  for (; *text; ++text, ++word) {
    char16_t c = *word >= u'A' && *word <= u'Z' ? *word + (u'a' - u'A') : *word;
    if (c != static_cast<unsigned char>(*text)) return nullptr;
  }
  return word;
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
    if (switches && (rest = after(word, "/d=")) != nullptr) {
      // The folder is the rest of the line, so that blanks need no quotes.
      char16_t* folder = word;
      while (*rest) *folder++ = *rest++;
      while (*p) *folder++ = *p++;
      *folder = u'\0';
      out->wrong = !platform::narrow(word, codePage, out->folder, PathRoom - 1) || !word[0];
      break;
    }
    bool quiet = switches && (rest = after(word, "/s")) != nullptr && !*rest;
    bool usage = switches && (rest = after(word, "/?")) != nullptr && !*rest;
    out->quiet = out->quiet || quiet;
    out->usage = out->usage || usage;
    if (quiet || usage) continue;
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
