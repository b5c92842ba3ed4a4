/*
 * Turns a saved file's bytes into UTF-8 text, choosing the way by the first bytes. A UTF-16 mark
 * leads through decodeUtf16, which can refuse the text; anything else loses a UTF-8 mark, if it
 * has one, and goes through the platform's conversion. Both ways cut the text at its first NUL.
 */
#include "builder/console/saved_encoding.h"

#include <stdint.h>

#include "base/utf8.h"
#include "builder/console/console_texts.h"
#include "platform/code_page.h"

namespace {

const char Utf8Mark[] = "\xEF\xBB\xBF";

bool startsWith(const std::string& bytes, const char* mark, size_t n) {
  return bytes.size() >= n && bytes.compare(0, n, mark, n) == 0;
}

// The UTF-16 units after the two bytes of the mark; null when they decode to
// UTF-8 whole, else the fault.
const char* decodeUtf16(const std::string& bytes, bool bigEndian, std::string* out) {
  // The mark is two bytes itself, so an even total means whole units.
  if (bytes.size() % 2 != 0) return console_text::Utf16OddByte;
  std::u16string units;
  units.reserve(bytes.size() / 2);
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
    uint8_t first = static_cast<uint8_t>(bytes[i]);
    uint8_t second = static_cast<uint8_t>(bytes[i + 1]);
    units.push_back(static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first));
  }
  for (size_t i = 0; i < units.size(); ++i) {
    bool high = units[i] >= 0xD800 && units[i] < 0xDC00;
    bool low = units[i] >= 0xDC00 && units[i] < 0xE000;
    bool pairs = high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000;
    if (low || (high && !pairs)) return console_text::Utf16HalfPair;
    // Steps over the low half, which would otherwise be refused as standing alone: D83D DCE6
    // passes as one character.
    if (pairs) ++i;
  }
  *out = encodeUtf8(units);
  return nullptr;
}

void cutAtNul(std::string& text) {
  size_t nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
}

}  // namespace

bool startsAsUtf16(const std::string& start) {
  return startsWith(start, "\xFF\xFE", 2) || startsWith(start, "\xFE\xFF", 2);
}

const char* decodeSavedText(std::string& bytes) {
  if (startsAsUtf16(bytes)) {
    std::string text;
    // The mark is known to be there, so its first byte alone tells the order.
    if (const char* fault = decodeUtf16(bytes, bytes[0] == '\xFE', &text)) return fault;
    // Only after decoding: in UTF-16 a plain "<" already holds a zero byte.
    cutAtNul(text);
    bytes.swap(text);
    return nullptr;
  }
  // The mark says UTF-8; what is not UTF-8 after it reads as it always did.
  if (startsWith(bytes, Utf8Mark, 3)) bytes.erase(0, 3);
  cutAtNul(bytes);
  bytes = platform::savedTextToUtf8(bytes);
  return nullptr;
}
