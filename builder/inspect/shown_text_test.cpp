/*
 * Compares escapedControls with a table of raw and expected texts, where backslashes and ordinary
 * UTF-8 characters must come through unchanged.
 */
#include "builder/inspect/shown_text.h"

#include <gtest/gtest.h>

namespace {

// The last case holds C2 A0, one past the C1 range: a C2 byte alone must not cause an escape.
TEST(ShownText, EscapesWhatWouldSteerTheTerminal) {
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"C:\\Acme\\readme.txt", "C:\\Acme\\readme.txt"},
      {"\x1b]2;owned\x07.txt", "\\x1b]2;owned\\x07.txt"},  // retitles the window
      {"\x1b[2J", "\\x1b[2J"},                             // clears the screen
      {"evil\rgood.txt", "evil\\x0dgood.txt"},
      {"a\nb\tc\x7f", "a\\x0ab\\x09c\\x7f"},
      {"\xc2\x9b"
       "2J",
       "\\u009b2J"},  // C1 control sequence introducer
      {"caf\xc3\xa9 \xc2\xa0", "caf\xc3\xa9 \xc2\xa0"},
  };
  for (const auto& c : cases) EXPECT_EQ(escapedControls(c.text), c.shown);
}

}  // namespace
