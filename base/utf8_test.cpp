/*
 * Checks the string conversions from both sides: valid text must decode to the expected UTF-16 and
 * encode back to the same bytes, and malformed text must be refused. isUtf8 is asked about the
 * same inputs each time, so it has to agree with decodeUtf8.
 */
#include "base/utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8, DecodesStrictUtf8AndEncodesItBack) {
  struct Case {
    std::string text;
    std::u16string wide;
  };
  // The rows cover sequences of one to four bytes, and the last is the highest code point
  // accepted.
  const Case cases[] = {
      {"", u""},
      {"caf\xC3\xA9.txt", u"caf\u00E9.txt"},
      {"\xE6\x97\xA5\xE6\x9C\xAC", u"\u65E5\u672C"},
      {"\xF0\x9F\x93\xA6", u"\U0001F4E6"},
      {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
  };
  for (const Case& c : cases) {
    std::u16string wide;
    ASSERT_TRUE(decodeUtf8(c.text, &wide)) << c.text;
    EXPECT_EQ(wide, c.wide) << c.text;
    EXPECT_EQ(encodeUtf8(wide), c.text);
    EXPECT_TRUE(isUtf8(c.text));
  }
}

TEST(Utf8, RefusesWhatIsNotStrictUtf8) {
  // "caf\xE9.txt" fails because E9 announces two continuation bytes and "." is not one.
  const char* const refused[] = {
      "\xC0\x80",          // overlong NUL
      "\xE0\x80\xAF",      // overlong "/"
      "\xED\xA0\x80",      // a surrogate
      "\xF4\x90\x80\x80",  // past U+10FFFF
      "caf\xC3",           // cut at the end
      "\x80",              // a lone continuation byte
      "caf\xE9.txt",       // Latin-1
      "\xFF",
  };
  for (const char* text : refused) {
    std::u16string wide;
    EXPECT_FALSE(decodeUtf8(text, &wide)) << text;
    EXPECT_FALSE(isUtf8(text)) << text;
  }
}

}  // namespace
