#include "stub/stub_switches.h"

#include "platform/wide_text.h"
#include "stub/command_words.h"

namespace {

enum class Next { Switch, Folder, RestOfLine };

// The rest of `word` after the ASCII `text` (lower case), case ignored; null
// when `word` does not start with it.
const char16_t* after(const char16_t* word, const char* text) {
  for (; *text; ++text, ++word) {
    char16_t c = *word >= u'A' && *word <= u'Z' ? *word + (u'a' - u'A') : *word;
    if (c != static_cast<unsigned char>(*text)) return nullptr;
  }
  return word;
}

bool is(const char16_t* word, const char* text) {
  const char16_t* rest = after(word, text);
  return rest && !*rest;
}

}  // namespace

void readSwitches(const char16_t* line, bool switches, bool runs, uint32_t codePage,
                  SwitchRequest* out) {
  size_t n = 1;
  while (line[n - 1]) ++n;
  // The passed words first, where the request frees them; then a word and the folder.
  char16_t* passed = out->passed = static_cast<char16_t*>(malloc(3 * n * sizeof(char16_t)));
  if (!passed) outOfMemory();
  char16_t* word = passed + n;
  char16_t* folder = word + n;
  char16_t* folderEnd = folder;
  Next next = Next::Switch;
  for (const char16_t* p = afterProgramName(line); *p; p = skipBlanks(p)) {
    const char16_t* start = p;
    p = readWord(p, word);
    const char16_t* rest = nullptr;
    bool ours = switches;
    if (!switches) {
    } else if (next != Next::Switch) {
      if (next == Next::RestOfLine) *folderEnd++ = u' ';
      appendTo(word, &folderEnd);
      if (next == Next::Folder) next = Next::Switch;
    } else if (is(word, "/s")) {
      out->quiet = true;
    } else if (is(word, "/?")) {
      out->usage = true;
    } else if ((rest = after(word, "/d=")) != nullptr) {
      next = Next::RestOfLine;
    } else if (runs) {
      ours = false;
    } else if (is(word, "-o") || is(word, "--target")) {
      next = Next::Folder;
      folderEnd = folder;
    } else if ((rest = after(word, "-o")) == nullptr) {
      ours = is(word, "-y");
    }
    if (rest) {
      folderEnd = folder;
      appendTo(rest, &folderEnd);
    }
    if (ours) continue;
    out->wrong = out->wrong || (switches && !runs);
    if (!runs) continue;
    *passed++ = u' ';
    while (start < p) *passed++ = *start++;
  }
  *passed = u'\0';
  *folderEnd = u'\0';
  // Room for the closing back slash.
  if (folderEnd != folder && !platform::narrow(folder, codePage, out->folder, PathRoom - 1)) {
    out->folder[0] = '\0';
  }
  size_t size = 0;
  while (out->folder[size]) ++size;
  out->wrong = out->wrong || next == Next::Folder || (folderEnd != folder && size == 0);
  if (size && out->folder[size - 1] != '\\' && out->folder[size - 1] != '/') {
    out->folder[size] = '\\';
  }
}
