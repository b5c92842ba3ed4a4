#include "builder/console/char_source.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/support/builder/string_char_source.h"

namespace {

using testing_support::StringCharSource;

// What insertText makes readable of `saved`.
std::string inserted(const std::string& saved) {
  StringCharSource input("typed rest\n");
  input.get();
  input.insertText(saved.data(), saved.size(), "saved.txt");
  return input.begin ? std::string(input.begin, input.end) : std::string();
}

// The conversion done the slow way, step by step, as the saved form is defined
// to be read: it inserts and overwrites in place.
std::string convertedStepByStep(std::string text) {
  text = text.substr(0, text.find('\0'));
  size_t from = 0;
  for (;;) {
    size_t start = text.find("<!--", from);
    if (start == std::string::npos) break;
    text.replace(start, 4, "    ");
    text.insert(start, "comment");
    size_t close = text.find("-->", start);
    if (close == std::string::npos) break;
    text.replace(close, 3, "   ");
    from = close;
  }
  for (size_t tag; (tag = text.find("</")) != std::string::npos;) {
    size_t close = text.find('>', tag);
    size_t stop = close == std::string::npos ? text.size() : close + 1;
    text.replace(tag, stop - tag, std::string(stop - tag, ' '));
  }
  for (char& c : text) {
    if (c == '<' || c == '>') c = ' ';
  }
  return text;
}

TEST(CharstreamTest, InsertTextConvertsTheSavedForm) {
  struct Case {
    std::string saved;
    std::string readable;
  };
  const Case cases[] = {
      {"", ""},
      {"<file>\n<name>\n\"a\"\n</name>\n</file>\n", " file \n name \n\"a\"\n       \n       \n"},
      {"<!--\"note\"-->\n", "comment    \"note\"   \n"},
      {"<!---->\n", "comment       \n"},
      {"<!-->x-->", "comment     x   "},  // the start marker's dashes end nothing
      {"<!--a-->b<!--c-->", "comment    a   bcomment    c   "},
      {"<!--a<!--b-->", "comment    a !--b   "},  // no nesting
      {"<!--a\n<!--b", "comment    a\n !--b"},    // no end: later ones stay
      {"\"a<b>c\"", "\"a b c\""},
      {"\"a</b\"\n</name>\n\"x\"", "\"a            \n\"x\""},  // a closing tag eats the quote
      {"x</y", "x   "},
      {"a</b</c>d>", "a       d "},
      {"-->\"v\"</n", "-- \"v\"   "},  // an unmatched end is only a ">"
      {std::string("<name>\n\0<file>", 14), " name \n"},
  };
  for (const Case& c : cases) EXPECT_EQ(inserted(c.saved), c.readable) << c.saved;
}

TEST(CharstreamTest, InsertTextMatchesTheStepByStepConversion) {
  const char alphabet[] = "<!->/a\" \n";
  std::mt19937 random(20261222);
  for (int round = 0; round < 20000; ++round) {
    std::string saved(random() % 40, ' ');
    for (char& c : saved) c = alphabet[random() % (sizeof alphabet - 1)];
    ASSERT_EQ(inserted(saved), convertedStepByStep(saved)) << saved;
  }
}

TEST(CharstreamTest, InsertedTextIsReadThenTypingGoesOn) {
  StringCharSource input("open\nnext\n");
  EXPECT_EQ(input.get(), 'o');
  input.insertText("ab", 2, "saved.txt");
  input.unget();  // never before the inserted text
  EXPECT_EQ(input.get(), 'a');
  EXPECT_EQ(input.get(), 'b');
  EXPECT_EQ(input.get(), 'n');
  input.unget();
  EXPECT_EQ(input.get(), 'n');
}

TEST(CharstreamTest, EndOfInputGivesZeroForEver) {
  StringCharSource input("ab");
  EXPECT_EQ(input.get(), 'a');
  EXPECT_EQ(input.get(), 'b');
  EXPECT_TRUE(input.drained());
  EXPECT_EQ(input.get(), '\0');
  EXPECT_TRUE(input.drained());
  EXPECT_EQ(input.get(), '\0');
}

}  // namespace
