/*
 * Compares formatUtc with known texts on both sides of 1970, among them a leap day and a year of
 * five digits, then calls it at both ends of the 64-bit range.
 */
#include "builder/inspect/utc_time.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(UtcTime, FormatsAnyTimeAPackageMayCarry) {
  struct Case {
    int64_t seconds;
    const char* text;
  };
  const Case cases[] = {
      {0, "1970-01-01 00:00:00"},
      {1700000000, "2023-11-14 22:13:20"},
      {951782400, "2000-02-29 00:00:00"},
      {-1, "1969-12-31 23:59:59"},
      {-11644473600LL, "1601-01-01 00:00:00"},
      {4102444800LL, "2100-01-01 00:00:00"},
      {910670515199LL, "30827-12-31 23:59:59"},
  };
  for (const Case& c : cases) {
    char text[32];
    formatUtc(c.seconds, text);
    EXPECT_STREQ(text, c.text) << c.seconds;
  }
  // No text is compared here; the calls only have to return.
  char text[32];
  formatUtc(INT64_MIN, text);  // far out of range: still a text, no overflow
  formatUtc(INT64_MAX, text);
}

}  // namespace
