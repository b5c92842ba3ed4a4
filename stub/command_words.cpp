#include "stub/command_words.h"

namespace {

bool isBlank(char16_t c) { return c == u' ' || c == u'\t'; }

}  // namespace

const char16_t* afterProgramName(const char16_t* line) {
  bool quoted = false;
  for (; *line && (quoted || !isBlank(*line)); ++line) {
    if (*line == u'"') quoted = !quoted;
  }
  return skipBlanks(line);
}

const char16_t* skipBlanks(const char16_t* p) {
  while (isBlank(*p)) ++p;
  return p;
}

// Back slashes are plain unless a quote follows them: then each pair gives
// one, and an odd one makes the quote a plain character. Inside quotes, two
// quotes give one.
const char16_t* readWord(const char16_t* p, char16_t* out) {
  bool quoted = false;
  for (;;) {
    const char16_t* slashes = p;
    while (*p == u'\\') ++p;
    unsigned n = static_cast<unsigned>(p - slashes);
    bool quote = *p == u'"';
    for (unsigned i = quote ? n / 2 : n; i > 0; --i) *out++ = u'\\';
    if (quote) {
      if (n % 2 || (quoted && p[1] == u'"')) {
        *out++ = u'"';
        p += n % 2 ? 1 : 2;
      } else {
        quoted = !quoted;
        ++p;
      }
      continue;
    }
    if (!*p || (!quoted && isBlank(*p))) break;
    *out++ = *p++;
  }
  *out = u'\0';
  return p;
}

const char16_t* afterText(const char16_t* word, const char* text) {
  for (; *text; ++text, ++word) {
    char16_t c = *word >= u'A' && *word <= u'Z' ? *word + (u'a' - u'A') : *word;
    if (c != static_cast<unsigned char>(*text)) return nullptr;
  }
  return word;
}
