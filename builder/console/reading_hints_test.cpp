#include "builder/console/reading_hints.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ReadingHintsTest, SaysHowAShortVersionFillsFromTheRight) {
  struct Case {
    const char* version;
    const char* filled;  // empty: no hint
  };
  const Case cases[] = {
      {"2.1.0", "0.2.1.0"},
      {"7", "0.0.0.7"},
      {"1,2", "0.0.1.2"},  // a comma and a blank separate numbers too
      {"1 2 3", "0.1.2.3"},
      {"65535.65535", "0.0.65535.65535"},
      {"1.2.3.4", ""},  // four numbers fill nothing
      {"", ""},
      {"1..2", ""},  // refused by the build: its own message says so
      {"v2.1", ""},
      {"1.70000", ""},
      {"1.2.3.4.5", ""},
  };
  for (const Case& c : cases) {
    std::string expected = *c.filled
                               ? std::string("version \"") + c.version +
                                     "\" fills from the right: the file version is " + c.filled
                               : std::string();
    EXPECT_EQ(versionFillHint(c.version), expected) << c.version;
  }
}

}  // namespace
