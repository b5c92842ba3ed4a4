#include "builder/console/tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/description/element_schema.h"
#include "tests/support/builder/string_char_source.h"

namespace {

using testing_support::StringCharSource;

struct Read {
  int32_t code;
  std::string what;  // `text` after a string, `word` otherwise
  bool operator==(const Read& other) const { return code == other.code && what == other.what; }
};

// Lets a failed comparison show the code and the word in readable form.
std::ostream& operator<<(std::ostream& out, const Read& read) {
  return out << "{" << read.code << ", \"" << read.what << "\"}";
}

class TokenizerTest : public ::testing::Test {
 protected:
  // Every token of `typed` up to the end of the input, as the interpreter would
  // see it: each code stored into `type` at once.
  static std::vector<Read> tokens(const std::string& typed) {
    StringCharSource input(typed);
    Tokenizer tokenizer(&input);
    std::vector<Read> read;
    while ((tokenizer.type = tokenizer.nextToken()) != Token::End) {
      bool string = tokenizer.type == Token::String;
      read.push_back({tokenizer.type, string ? tokenizer.text : tokenizer.word});
      if (read.size() > 100) break;
    }
    return read;
  }
};

TEST_F(TokenizerTest, SplitsInputIntoTokens) {
  struct Case {
    const char* typed;
    std::vector<Read> expected;
  };
  // In "exit12" the letters stop at 1, which is added to the bad word as "exit1"; the 2 then
  // starts a word of its own. The vertical tab gives an empty word, since it is no separator but
  // does end a word. In the row with a comment, "extract" is unknown because the comment made the
  // tokenizer forget the installer. The unclosed string in the last row ends the input, so only
  // "file" is listed.
  const Case cases[] = {
      {"   \n\t \r\f\nexit\n", {{8, "exit"}}},
      {"Exit EXIT exit\n", {{23, "Exit"}, {23, "EXIT"}, {8, "exit"}}},
      {"exit12\n", {{23, "exit1"}, {23, "2"}}},
      {"file name\"a.txt\"\n", {{19, "file"}, {20, "name"}, {23, "a."}, {23, "txt"}}},
      {"file name\"a b\"\n", {{19, "file"}, {20, "name"}, {23, "a"}, {23, "b"}}},
      {"comment \"one\ntwo\"\n", {{7, "comment"}, {22, "one\ntwo"}}},
      {"\v view\n", {{23, ""}, {4, "view"}}},
      {"name\n", {{23, "name"}}},
      {"installer progress\n", {{9, "installer"}, {23, "progress"}}},
      {"installer interface progress \"bar\" name\n",
       {{9, "installer"}, {12, "interface"}, {13, "progress"}, {22, "bar"}, {10, "name"}}},
      {"product name \"a\" file name\n",
       {{15, "product"}, {16, "name"}, {22, "a"}, {19, "file"}, {20, "name"}}},
      {"installer name \"a\" comment \"b\" extract file\n",
       {{9, "installer"},
        {10, "name"},
        {22, "a"},
        {7, "comment"},
        {22, "b"},
        {23, "extract"},
        {19, "file"}}},
      {"installer extract", {{9, "installer"}, {11, "extract"}}},
      {"file \"open", {{19, "file"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(tokens(c.typed), c.expected) << c.typed;
}

TEST_F(TokenizerTest, LooksUpWordsFromTheRememberedElement) {
  StringCharSource input("");
  Tokenizer tokenizer(&input);
  struct Case {
    int32_t remembered;
    int32_t previous;
    const char* word;
    int32_t code;
    int32_t rememberedAfter;
  };
  const Case cases[] = {
      {13, Token::String, "name", 10, 10},  // interface level back to the installer's
      {13, Token::Unrecognized, "color", 14, 14},
      {13, Token::End, "color", 23, 13},      // no element before: top level only
      {9, Token::String, "progress", 23, 9},  // two levels below "installer"
      {12, Token::String, "progress", 13, 13},
      {16, Token::String, "version", 17, 17},
      {20, Token::String, "name", 20, 20},
      {7, Token::String, "name", 23, 7},  // after a comment only top-level words
      {7, Token::String, "file", 19, 19},
      {20, Token::String, "comment", 7, 7},
      {20, Token::Open, "view", 4, 20},         // other commands leave it alone
      {15, Token::Version, "extract", 23, 15},  // "extract" is not the product's
  };
  for (const Case& c : cases) {
    tokenizer.rememberedElement = c.remembered;
    EXPECT_EQ(tokenizer.lookupWord(c.previous, c.word), c.code) << c.word << " " << c.remembered;
    EXPECT_EQ(tokenizer.rememberedElement, c.rememberedAfter) << c.word;
  }
}

TEST_F(TokenizerTest, EndOfInputEndsStringsAndRepeats) {
  StringCharSource input("\"never closed\nstill");
  Tokenizer tokenizer(&input);
  EXPECT_EQ(tokenizer.nextToken(), Token::End);
  EXPECT_EQ(tokenizer.text, "never closed\nstill");
  EXPECT_TRUE(input.drained());
  EXPECT_EQ(tokenizer.nextToken(), Token::End);
  tokenizer.skipLine();
  EXPECT_EQ(tokenizer.nextToken(), Token::End);
}

TEST_F(TokenizerTest, SkipLineDiscardsTheRestOfTheLine) {
  StringCharSource input("nme \"a\" extract\nview\nbad\nexit\n");
  Tokenizer tokenizer(&input);
  EXPECT_EQ(tokenizer.nextToken(), Token::Unrecognized);
  tokenizer.skipLine();
  EXPECT_EQ(tokenizer.nextToken(), Token::View);
  tokenizer.skipLine();  // "view" used up its line with the newline: nothing to skip
  EXPECT_EQ(tokenizer.nextToken(), Token::Unrecognized);
  EXPECT_EQ(tokenizer.word, "bad");
}

TEST_F(TokenizerTest, SkipLineStaysInsideAnOpenedText) {
  StringCharSource input("open \"x\" typed rest\nview\nexit\n");
  Tokenizer tokenizer(&input);
  EXPECT_EQ(tokenizer.type = tokenizer.nextToken(), Token::Open);
  EXPECT_EQ(tokenizer.type = tokenizer.nextToken(), Token::String);
  const std::string saved = "<bad> more words\n<file>\n</file>\n<wrong> tail";
  input.insertText(saved.data(), saved.size(), "saved.txt");
  EXPECT_EQ(tokenizer.type = tokenizer.nextToken(), Token::Unrecognized);
  tokenizer.skipLine();
  EXPECT_EQ(tokenizer.type = tokenizer.nextToken(), Token::File);
  EXPECT_EQ(tokenizer.type = tokenizer.nextToken(), Token::Unrecognized);
  EXPECT_EQ(tokenizer.word, "wrong");
  // The file's last line has no newline: skipping it takes the next typed line.
  tokenizer.skipLine();
  EXPECT_EQ(tokenizer.nextToken(), Token::Exit);
}

// Comments grow as they become the word "comment" and closing tags may blank
// a line end: the lines still count as the file has them.
TEST_F(TokenizerTest, TellsTheLineOfEachTokenOfAnOpenedText) {
  StringCharSource input("");
  input.exhausted = true;
  const std::string saved =
      "<!--\"two\nlines\"-->\n<installer>\n<name>\n\"a\nb\"</na\nme>\n<!--x--> <file>\n\n  nme";
  input.insertText(saved.data(), saved.size(), "saved.txt");
  Tokenizer tokenizer(&input);
  struct Seen {
    int32_t code;
    uint32_t line;
  };
  std::vector<Seen> seen;
  while ((tokenizer.type = tokenizer.nextToken()) != Token::End) {
    seen.push_back({tokenizer.type, tokenizer.line});
    if (tokenizer.type == Token::String) {
      EXPECT_TRUE(tokenizer.stringSpansLines) << seen.size();
    }
  }
  const Seen expected[] = {
      {Token::Comment, 1},       {Token::String, 1}, {Token::Installer, 3},
      {Token::InstallerName, 4}, {Token::String, 5}, {Token::Comment, 8},
      {Token::Unrecognized, 8},  {Token::File, 8},   {Token::Unrecognized, 10}};
  ASSERT_EQ(seen.size(), sizeof expected / sizeof expected[0]);
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].code, expected[i].code) << i;
    EXPECT_EQ(seen[i].line, expected[i].line) << i;
  }
  EXPECT_EQ(tokenizer.previousLine, 10u);
}

TEST_F(TokenizerTest, TypedLinesHaveNoLine) {
  StringCharSource input("installer\nname\n");
  Tokenizer tokenizer(&input);
  EXPECT_EQ(tokenizer.type = tokenizer.nextToken(), Token::Installer);
  EXPECT_EQ(tokenizer.type = tokenizer.nextToken(), Token::InstallerName);
  EXPECT_EQ(tokenizer.line, 0u);
}

}  // namespace
