#include "builder/package/windows_names.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowsNames, RefusesWhatWindowsCannotCreate) {
  const struct {
    std::string name;
    bool allowed;
  } cases[] = {
      {"a.txt", true},
      {"readme", true},
      {".hidden", true},
      {"data[1].bin", true},
      {"caf\xC3\xA9.txt", true},
      {"console.txt", true},  // only the whole stem names a device
      {"com0.txt", true},
      {"lpt10", true},
      {"a\\b.txt", false},
      {"c:d.txt", false},
      {"q?.txt", false},
      {"star*.txt", false},
      {"pipe|.txt", false},
      {"quote\".txt", false},
      {"less<.txt", false},
      {"tab\t.txt", false},
      {"line\n", false},
      {"\x1F", false},
      {"trailing.", false},
      {"trailing ", false},
      {"CON.txt", false},
      {"con", false},
      {"Nul.tar.gz", false},
      {"aux .txt", false},
      {"COM1", false},
      {"lpt9.log", false},
      {"a:b", false},
      {"", false},
      {std::string(255, 'n'), true},
      {std::string(256, 'n'), false},
  };
  for (const auto& c : cases) EXPECT_EQ(isWindowsName(c.name), c.allowed) << c.name;
}

TEST(WindowsNames, PathsAreJudgedLevelByLevel) {
  EXPECT_TRUE(isWindowsPath("C:\\Acme\\readme.txt"));
  EXPECT_TRUE(isWindowsPath("\\\\?\\C:\\Acme\\"));
  EXPECT_FALSE(isWindowsPath("C:\\bad|dir\\a.txt"));
  EXPECT_FALSE(isWindowsPath("C:\\con\\a.txt"));
  EXPECT_FALSE(isWindowsPath("..\\a.txt"));
}

// One key for two paths Windows takes for one file.
TEST(WindowsNames, TargetKeyJoinsPathsWindowsTakesForOne) {
  const struct {
    std::u16string a, b;
    bool same;
  } cases[] = {
      {u"C:\\App\\ReadMe.TXT", u"c:/app/readme.txt", true},
      {u"\u00c4.txt", u"\u00e4.txt", true},  // Ä and ä
      {u"\u0416\\x", u"\u0436\\X", true},    // Cyrillic Ж and ж
      {u"stra\u00dfe", u"STRASSE", false},   // ß has no one-unit upper case
      {u"a.txt", u"b.txt", false},
      {u"d1\\readme.txt", u"d2\\readme.txt", false},
  };
  for (const auto& c : cases) EXPECT_EQ(targetKey(c.a) == targetKey(c.b), c.same);
  // The builders' narrow names, in the names' code page.
  EXPECT_EQ(targetKey(windowsText("Data\\A.txt")), u"DATA\\A.TXT");
}

}  // namespace
