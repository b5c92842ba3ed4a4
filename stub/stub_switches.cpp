#include "stub/stub_switches.h"

#include "platform/wide_text.h"
#include "stub/command_words.h"

namespace {

// The switches in lower case: those of any package that takes switches, then
// those of one that runs no program. "/d=" and the last "-o" go on with a folder.
const char* const Switches[] = {"/s", "/?", "/d=", "-y", "-o", "--target", "-o"};
enum { Quiet, Usage, RestOfLine, Yes, FolderNext, TargetNext, FolderHere, None };

// The switch `word` is among the first `count`, its folder at `*rest`; None for none.
int switchOf(const char16_t* word, int count, const char16_t** rest) {
  for (int i = 0; i < count; ++i) {
    const char16_t* at = word;
    const char* c = Switches[i];
    for (; *c; ++c, ++at) {
      char16_t lower = *at >= u'A' && *at <= u'Z' ? *at + (u'a' - u'A') : *at;
      if (lower != static_cast<unsigned char>(*c)) break;
    }
    if (!*c && (!*at || i == RestOfLine || i == FolderHere)) {
      *rest = at;
      return i;
    }
  }
  return None;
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
  bool given = false;
  int next = None;  // FolderNext: the next word is the folder; RestOfLine: every word is
  for (const char16_t* p = afterProgramName(line); *p; p = skipBlanks(p)) {
    const char16_t* start = p;
    p = readWord(p, word);
    const char16_t* rest = word;
    int which = next;
    if (which == None && switches) which = switchOf(word, runs ? Yes : None, &rest);
    if (next == RestOfLine) *folderEnd++ = u' ';
    if (which == RestOfLine || which == FolderNext || which == FolderHere) {
      if (next != RestOfLine) folderEnd = folder;
      given = true;
      while (*rest) *folderEnd++ = *rest++;
    }
    if (which == None && switches && !runs) out->wrong = true;
    if (which == None && runs) {
      *passed++ = u' ';
      while (start < p) *passed++ = *start++;
    }
    out->quiet = out->quiet || which == Quiet;
    out->usage = out->usage || which == Usage;
    next = which == RestOfLine ? RestOfLine : (which == FolderNext && next != FolderNext) ||
                                                      which == TargetNext
                                                  ? FolderNext
                                                  : None;
  }
  *passed = u'\0';
  *folderEnd = u'\0';
  // Room for the closing back slash.
  if (given && !platform::narrow(folder, codePage, out->folder, PathRoom - 1)) {
    out->folder[0] = '\0';
  }
  size_t size = 0;
  while (out->folder[size]) ++size;
  out->wrong = out->wrong || next == FolderNext || (given && size == 0);
  if (size && out->folder[size - 1] != '\\' && out->folder[size - 1] != '/') {
    out->folder[size] = '\\';
  }
}
