#include "common/entry_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(EntryRules, BareNames) {
  struct Case {
    const char* name;
    bool bare;
  };
  const Case cases[] = {
      {"readme.txt", true}, {"a", true},        {"..a", true},        {"CONSOLE.txt", true},
      {"COM0", true},       {"LPT10", true},    {"nulx", true},       {"caf\xc3\xa9", true},
      {"", false},          {".", false},       {"..", false},        {"a\\b", false},
      {"a/b", false},       {"C:a", false},     {"a.", false},        {"a ", false},
      {"CON", false},       {"con.txt", false}, {"Nul .txt", false},  {"COM1", false},
      {"lpt9.log", false},  {"CONIN$", false},  {"conout$.x", false}, {"AUX.tar.gz", false},
  };
  for (const Case& c : cases) EXPECT_EQ(bareEntryName(c.name), c.bare) << '"' << c.name << '"';
  // The stub judges names once they are UTF-16.
  EXPECT_TRUE(bareEntryName(u"caf\u00e9.txt"));
  EXPECT_TRUE(bareEntryName(u"\u65e5\u672c.txt"));
  EXPECT_FALSE(bareEntryName(u"coN .txt"));
  EXPECT_FALSE(bareEntryName(u"LPT3"));
  EXPECT_FALSE(bareEntryName(u"a\\b"));
}

TEST(EntryRules, TimesWindowsCanStore) {
  EXPECT_TRUE(storableTime(0));
  // The range leaves out its lower bound but includes its upper one.
  EXPECT_TRUE(storableTime(EarliestFileTime + 1));
  EXPECT_TRUE(storableTime(LatestFileTime));
  EXPECT_FALSE(storableTime(EarliestFileTime));  // file time 0: "leave unchanged"
  EXPECT_FALSE(storableTime(EarliestFileTime - 1));
  EXPECT_FALSE(storableTime(LatestFileTime + 1));
  EXPECT_FALSE(storableTime(INT64_MAX));
  EXPECT_FALSE(storableTime(INT64_MIN));
}

}  // namespace
