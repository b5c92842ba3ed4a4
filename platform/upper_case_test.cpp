#include "platform/upper_case.h"

#include <gtest/gtest.h>

namespace {

// Both builds fold alike: the table here, the system's on Windows.
TEST(UpperCase, FoldsUnitByUnitAsWindowsComparesNames) {
  const struct {
    std::u16string text;
    std::u16string upper;
  } cases[] = {
      {u"readme.txt", u"README.TXT"},
      {u"\u00e4\u00f6\u00fc\u00ff", u"\u00c4\u00d6\u00dc\u0178"},  // äöüÿ
      {u"\u0101\u0103\u0430\u044f\u03b1\u03c9", u"\u0100\u0102\u0410\u042f\u0391\u03a9"},
      {u"\u00df", u"\u00df"},                // ß has no one-unit upper case
      {u"\u00c4 A 1 \\", u"\u00c4 A 1 \\"},  // upper case already, or no case
      {u"\u65e5\u672c", u"\u65e5\u672c"},
      {u"\xd801\xdc28", u"\xd801\xdc28"},  // a pair stays: units fold alone
      {u"\uff41", u"\uff21"},              // full-width a
  };
  for (const auto& c : cases) EXPECT_EQ(platform::upperCase(c.text), c.upper);
}

}  // namespace
