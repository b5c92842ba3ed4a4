/*
 * Escapes control characters while the text is still UTF-8, and converts to the program's code
 * page afterwards, because the C1 check depends on UTF-8 byte pairs.
 */
#include "builder/inspect/shown_text.h"

#include <stdio.h>

#include "platform/program_text.h"

std::string escapedControls(const std::string& text) {
  std::string escaped;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // At the last byte `next` is 0, so a C2 with nothing after it is copied as it is.
    unsigned char next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    char escape[8];
    if (c < 0x20 || c == 0x7F) {
      snprintf(escape, sizeof escape, "\\x%02x", c);
    } else if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {  // U+0080 to U+009F in UTF-8
      snprintf(escape, sizeof escape, "\\u%04x", next);
      ++i;
    } else {
      escaped += static_cast<char>(c);
      continue;
    }
    escaped += escape;
  }
  return escaped;
}

std::string shownText(const std::string& text) {
  return platform::utf8ToProgramText(escapedControls(text));
}
