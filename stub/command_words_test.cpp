#include "stub/command_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The words of `line` after the program's name, as the C runtime's argv.
std::vector<std::u16string> wordsOf(const std::u16string& line) {
  std::vector<std::u16string> words;
  std::u16string word(line.size() + 1, u'\0');
  for (const char16_t* p = afterProgramName(line.c_str()); *p; p = skipBlanks(p)) {
    p = readWord(p, &word[0]);
    words.emplace_back(word.c_str());
  }
  return words;
}

TEST(CommandWords, SplitAsTheCRuntimeDoes) {
  struct Case {
    std::u16string line;
    std::vector<std::u16string> words;
  };
  // The documented cases of the C runtime, then the program's own name and
  // runs of blanks and tabs.
  const Case cases[] = {
      {u"p \"abc\" d e", {u"abc", u"d", u"e"}},
      {u"p a\\\\b d\"e f\"g h", {u"a\\\\b", u"de fg", u"h"}},
      {u"p a\\\\\\\"b c d", {u"a\\\"b", u"c", u"d"}},
      {u"p a\\\\\\\\\"b c\" d e", {u"a\\\\b c", u"d", u"e"}},
      {u"p a\"b\"\" c d", {u"ab\" c d"}},
      {u"p \"\" x", {u"", u"x"}},
      {u"p C:\\dir\\ \"C:\\dir\\\\\"", {u"C:\\dir\\", u"C:\\dir\\"}},
      {u"\"C:\\My Setup\\setup.exe\" /S", {u"/S"}},
      {u"\"C:\\a\\\"b /S", {u"/S"}},  // a back slash is plain in the name
      {u"setup.exe \t /S\t\t/D=C:\\x  ", {u"/S", u"/D=C:\\x"}},
      {u"setup.exe", {}},
      {u"", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wordsOf(c.line), c.words) << std::string(c.line.begin(), c.line.end());
  }
}

}  // namespace
