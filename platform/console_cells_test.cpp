#include "platform/console_cells.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::cellsOf;
using platform::fitCells;

uint32_t cells(const std::u16string& text) {
  uint32_t n = 0;
  for (char16_t c : text) n += cellsOf(c);
  return n;
}

// The text fitted to `room` cells, keeping its first `keep` units.
std::u16string fitted(std::u16string text, uint32_t keep, int32_t room) {
  uint32_t length = static_cast<uint32_t>(text.size());
  text.resize(length + 1);
  text.resize(fitCells(&text[0], length, keep, room));
  return text;
}

TEST(ConsoleCells, WideAndFullwidthCharactersTakeTwo) {
  const struct {
    char16_t c;
    uint32_t cells;
  } cases[] = {
      {u'a', 1},
      {u'\u00e9', 1},
      {u'\u2588', 1},  // the bar's block
      {u'\u1100', 2},  // Hangul jamo
      {u'\u3042', 2},  // hiragana
      {u'\u65e5', 2},
      {u'\u672c', 2},  // CJK ideographs
      {u'\uac00', 2},  // Hangul syllable
      {u'\uff21', 2},  // fullwidth A
      {u'\uff61', 1},  // halfwidth katakana
      {char16_t{0xD840}, 1},
      {char16_t{0xDC00}, 1},  // each half of a pair
  };
  for (const auto& c : cases) EXPECT_EQ(cellsOf(c.c), c.cells) << std::hex << int(c.c);
}

TEST(ConsoleCells, ShortensTheMiddleAfterWhatIsKept) {
  const std::u16string head = u"install ";
  const std::u16string path = u"Z:\\Program Files\\Example\\data\\second-file.bin ";
  const struct {
    std::u16string text;
    int32_t room;
    std::u16string expected;
  } cases[] = {
      {head + path, 80, head + path},  // fits: as it is
      {head + path, static_cast<int32_t>(cells(head + path)), head + path},
      {head + path, 29, u"install Z:\\Progra...file.bin "},
      {head + path, 12, u"install Z..."},
      {head + path, 11, u"install ..."},
      {head + path, 10, head + path},  // not even the dots fit: it wraps
      {head + u"\u65e5\u672c\u65e5\u672c\u65e5\u672c\u65e5\u672c.txt ", 20,
       u"install \u65e5\u672c\u65e5...xt "},
      {head + u"\u65e5\u672c\u65e5\u672c\u65e5\u672c\u65e5\u672c.txt ", 19,
       u"install \u65e5\u672c...xt "},  // a wide character that would pass the room goes
  };
  for (const auto& c : cases) {
    std::u16string out = fitted(c.text, 8, c.room);
    EXPECT_EQ(out, c.expected) << c.room;
    if (out != c.text) {
      EXPECT_LE(cells(out), static_cast<uint32_t>(c.room));
    }
  }
}

TEST(ConsoleCells, NeverCutsASurrogatePairInHalf) {
  // U+20000 (a CJK ideograph past the BMP) at every place the cut can fall.
  const std::u16string pair = u"\U00020000";
  for (size_t at = 0; at < 12; ++at) {
    std::u16string text = u"abcdefghijkl";
    text.insert(at, pair);
    std::u16string out = fitted(text, 0, 8);
    for (size_t i = 0; i < out.size(); ++i) {
      bool high = out[i] >= 0xD800 && out[i] < 0xDC00;
      bool low = out[i] >= 0xDC00 && out[i] < 0xE000;
      if (high) {
        EXPECT_TRUE(i + 1 < out.size() && out[i + 1] == pair[1]) << at;
      }
      if (low) {
        EXPECT_TRUE(i > 0 && out[i - 1] == pair[0]) << at;
      }
    }
    EXPECT_LE(cells(out), 8u) << at;
    EXPECT_NE(out.find(u"..."), std::u16string::npos) << at;
  }
}

}  // namespace
