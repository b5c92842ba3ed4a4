/*
 * Checks decodeSavedText on byte strings built in the test: one text in several encodings must
 * read as the same UTF-8, and damaged UTF-16 must give the matching message. The utf16 helper
 * makes the encoded input, mark included, in either byte order.
 */
#include "builder/console/saved_encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "builder/console/console_texts.h"

namespace {

// `text` (ASCII, or the UTF-8 given) as UTF-16 after its byte-order mark.
std::string utf16(const std::u16string& text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t unit : text) {
    char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    // Built from a list of two characters, so a zero byte is kept: "a" in little-endian order is
    // 61 00.
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

TEST(SavedEncodingTest, ReadsWhatEditorsSaveAsUtf8) {
  const std::string text = "<installer>\r\n<name>\r\n\"caf\xC3\xA9 \xF0\x9F\x93\xA6.exe\"\r\n";
  // The last character before ".exe" lies above U+FFFF, so it takes the pair D83D DCE6 here and
  // four bytes in UTF-8.
  const std::u16string wide = u"<installer>\r\n<name>\r\n\"caf\u00E9 \U0001F4E6.exe\"\r\n";
  struct Case {
    const char* what;
    std::string bytes;
    std::string read;
  };
  const Case cases[] = {
      {"as save writes it", text, text},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + text, text},
      {"UTF-16 LE", utf16(wide, false), text},
      {"UTF-16 BE", utf16(wide, true), text},
      {"UTF-16 mark alone", "\xFF\xFE", ""},
      {"a NUL ends the text", text + std::string(1, '\0') + "rest", text},
      {"a NUL ends UTF-16 text", utf16(wide + u'\0' + u"rest", false), text},
      {"a mark inside stays", "a\xEF\xBB\xBF", "a\xEF\xBB\xBF"},
  };
  for (const Case& c : cases) {
    // A copy, as decoding changes the string in place.
    std::string bytes = c.bytes;
    EXPECT_EQ(decodeSavedText(bytes), nullptr) << c.what;
    EXPECT_EQ(bytes, c.read) << c.what;
  }
}

TEST(SavedEncodingTest, RefusesCutOrBrokenUtf16) {
  struct Case {
    std::string bytes;
    const char* fault;
  };
  // Some literals are split because a hex escape takes every hex digit after it: "a" or "b" would
  // become part of the number.
  const Case cases[] = {
      {utf16(u"<file>", false) + "x", console_text::Utf16OddByte},
      {utf16(u"<file>", true) + "x", console_text::Utf16OddByte},
      {"\xFF\xFE"
       "a",
       console_text::Utf16OddByte},
      {utf16(u"a\xD83D", false), console_text::Utf16HalfPair},  // a high half at the end
      {utf16(u"a\xD83D"
             u"b",
             true),
       console_text::Utf16HalfPair},
      {utf16(u"a\xDC00", false), console_text::Utf16HalfPair},  // a low half alone
  };
  for (const Case& c : cases) {
    std::string bytes = c.bytes;
    // Compares the message's characters, not its address; a null result, meaning the text was
    // accepted, fails too.
    EXPECT_STREQ(decodeSavedText(bytes), c.fault) << testing::PrintToString(c.bytes);
  }
}

}  // namespace
