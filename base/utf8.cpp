/*
 * Converts whole strings between UTF-8 and UTF-16. Decoding walks the bytes with utf8Step and
 * putUtf16 and gives up at the first malformed sequence, while encoding builds its bytes here and
 * has no failure path. isUtf8 runs the full decoder and drops the text, so the two cannot disagree
 * on what is valid.
 */
#include "base/utf8.h"

#include <stdint.h>

#include "base/utf8_step.h"

bool decodeUtf8(const std::string& text, std::u16string* out) {
  out->clear();
  for (size_t i = 0; i < text.size();) {
    uint32_t code = 0;
    size_t taken = utf8Step(text.data() + i, text.size() - i, &code);
    // Past this check `taken` is at least 1, so the loop always moves on. Units decoded before the
    // fault stay in `out`.
    if (taken == 0) return false;
    char16_t units[2];
    size_t n = 0;
    // Two units are the most one code point needs, so the result need not be tested.
    putUtf16(code, units, 2, &n);
    out->append(units, n);
    i += taken;
  }
  return true;
}

std::string encodeUtf8(const std::u16string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t code = text[i];
    // A high surrogate counts as paired only when a low one follows; `++i` then consumes both.
    // D83D DCE6 gives 0x10000 + (0x3D << 10 | 0xE6) = 0x1F4E6.
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF)
      code = 0x10000 + ((code - 0xD800) << 10 | (text[++i] - 0xDC00));
    else if (code >= 0xD800 && code <= 0xDFFF)
      code = 0xFFFD;
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      // U+00E9 becomes C3 A9: 0xC0 | 3, then 0x80 | 0x29.
      out += static_cast<char>(0xC0 | code >> 6);
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | code >> 12);
      out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | code >> 18);
      out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return out;
}

bool isUtf8(const std::string& text) {
  std::u16string ignored;
  return decodeUtf8(text, &ignored);
}
