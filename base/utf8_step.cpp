/*
 * Decodes UTF-8 one code point at a time and writes code points as UTF-16 into a buffer the caller
 * owns. widenUtf8 joins the two steps: it measures the text, then alternates utf8Step and
 * putUtf16, which share the write position `at`.
 */
#include "base/utf8_step.h"

size_t utf8Step(const char* text, size_t left, uint32_t* code) {
  if (left == 0) return 0;
  unsigned char lead = static_cast<unsigned char>(text[0]);
  // C0 and C1 could only begin overlong forms and F5 upwards only code points that are too large,
  // so neither is a lead byte here.
  int extra = lead < 0x80                    ? 0
              : lead >= 0xC2 && lead <= 0xDF ? 1
              : (lead & 0xF0) == 0xE0        ? 2
              : lead >= 0xF0 && lead <= 0xF4 ? 3
                                             : -1;
  if (extra < 0 || static_cast<size_t>(extra) >= left) return 0;
  // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three extra bytes.
  uint32_t value = extra == 0 ? lead : lead & (0x3Fu >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char next = static_cast<unsigned char>(text[k]);
    if ((next & 0xC0) != 0x80) return 0;
    value = value << 6 | (next & 0x3F);
  }
  // Indexed by `extra`. E0 80 AF decodes to 0x2F, below 0x800, and is refused as overlong.
  static const uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
  if (value < smallest[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return 0;
  }
  *code = value;
  return static_cast<size_t>(extra) + 1;
}

bool putUtf16(uint32_t code, char16_t* out, size_t room, size_t* at) {
  size_t units = code >= 0x10000 ? 2 : 1;
  // The subtraction is unsigned, so `*at` must not exceed `room`. A pair that does not fit is
  // refused before either half is written.
  if (room - *at < units) return false;
  if (units == 2) {
    code -= 0x10000;
    out[(*at)++] = static_cast<char16_t>(0xD800 | code >> 10);
    out[(*at)++] = static_cast<char16_t>(0xDC00 | (code & 0x3FF));
  } else {
    out[(*at)++] = static_cast<char16_t>(code);
  }
  return true;
}

bool widenUtf8(const char* text, char16_t* out, size_t room) {
  size_t left = 0;
  while (text[left]) ++left;
  size_t at = 0;
  while (left > 0) {
    uint32_t code = 0;
    size_t taken = utf8Step(text, left, &code);
    if (taken == 0 || !putUtf16(code, out, room, &at)) return false;
    text += taken;
    left -= taken;
  }
  // The terminator needs a unit of its own, so text that fills `out` exactly fails.
  if (at >= room) return false;
  out[at] = 0;
  return true;
}
