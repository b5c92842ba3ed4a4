#include "common/format/entry_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "common/format/package_format.h"

namespace {

const std::u16string Long255(255, u'a');
const std::u16string Long256(256, u'a');

TEST(EntryRules, BareNames) {
  struct Case {
    std::u16string name;
    bool bare;
  };
  const Case cases[] = {
      {u"readme.txt", true},
      {u"a", true},
      {u"..a", true},
      {u"CONSOLE.txt", true},
      {u"COM0", true},
      {u"LPT10", true},
      {u"nulx", true},
      {u"caf\u00e9.txt", true},
      {u"\u65e5\u672c.txt", true},
      {u"data[1].bin", true},
      {Long255, true},
      {u"", false},
      {u".", false},
      {u"..", false},
      {u"a\\b", false},
      {u"a/b", false},
      {u"C:a", false},
      {u"a.", false},
      {u"a ", false},
      {u"a*b.txt", false},
      {u"a<b", false},
      {u"a>b", false},
      {u"a\"b", false},
      {u"a|b", false},
      {u"a?b", false},
      {u"tab\there", false},
      {u"\x01", false},
      {u"\x1f.txt", false},
      {Long256, false},
      {u"CON", false},
      {u"con.txt", false},
      {u"Nul .txt", false},
      {u"COM1", false},
      {u"lpt9.log", false},
      {u"COM\u00b9", false},  // superscript digits name ports too
      {u"CONIN$", false},
      {u"conout$.x", false},
      {u"AUX.tar.gz", false},
      {u"prn", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bareEntryName(c.name.c_str()), c.bare) << c.name.size() << " units";
  }
}

// Every level of a folder by the rules of a name; the start of a path is no level.
TEST(EntryRules, PathsLevelByLevel) {
  using F = PathFault;
  struct Case {
    std::u16string path;
    PathFault fault;
  };
  const Case cases[] = {
      {u"", F::None},
      {u"C:\\", F::None},
      {u"c:/Acme/", F::None},
      {u"C:", F::None},
      {u"\\", F::None},
      {u"C:\\Acme Tool\\readme.txt", F::None},
      {u"sub\\deeper\\", F::None},
      {u"\\\\server\\share\\", F::None},
      {u"\\\\?\\C:\\long\\", F::None},
      {u"\\\\?\\UNC\\server\\share\\", F::None},
      {u"C:\\Donn\u00e9es\\", F::None},
      {u"C:\\" + Long255 + u"\\", F::None},
      {u"C:\\bad|dir\\", F::Character},
      {u"C:\\a:b\\", F::Character},
      {u"1:\\", F::Character},
      {u"C:\\a*\\x", F::Character},
      {u"C:\\a\x1b\\", F::Character},
      {u"a\\b?\\", F::Character},
      {u"\\\\.\\pipe\\", F::Level},  // the device namespace
      {u"C:\\..\\", F::Level},
      {u"..\\x\\", F::Level},
      {u"a\\.\\b\\", F::Level},
      {u"a\\\\b\\", F::Level},  // an empty level
      {u"C:\\CON\\", F::Level},
      {u"C:\\x\\lpt1.log\\", F::Level},
      {u"C:\\dir.\\", F::Level},
      {u"C:\\dir \\", F::Level},
      {u"C:\\" + Long256 + u"\\", F::Level},
      {u"C:\\dir\\nul", F::Level},  // a folder followed by its name
  };
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<int>(pathFault(c.path.c_str())), static_cast<int>(c.fault))
        << std::string(c.path.begin(), c.path.end());
  }
}

// The builders judge their narrow texts as the stub will read them.
TEST(EntryRules, NarrowTextsAsTheStubReadsThem) {
  EXPECT_TRUE(bareNarrowName("caf\xc3\xa9.txt", 65001));
  EXPECT_FALSE(bareNarrowName("a*b.txt", 65001));
  // 255 characters of two bytes each are 255 units, not 510.
  std::string e255, e256;
  for (int i = 0; i < 255; ++i) e255 += "\xc3\xa9";
  e256 = e255 + "\xc3\xa9";
  EXPECT_TRUE(bareNarrowName(e255.c_str(), 65001));
  EXPECT_FALSE(bareNarrowName(e256.c_str(), 65001));
  // Bytes that do not convert are judged as they are.
  EXPECT_FALSE(bareNarrowName("bad\xff|", 65001));
  EXPECT_EQ(narrowPathFault("C:\\bad|dir\\", 65001), PathFault::Character);
  EXPECT_EQ(narrowPathFault("C:\\aux\\", 0), PathFault::Level);
  EXPECT_EQ(narrowPathFault(std::string(2 * PathRoom, 'a').c_str(), 0), PathFault::Level);
}

// With places, a place stands only at a folder's start and only as the table
// spells it; a percent sign elsewhere stays an ordinary character.
TEST(EntryRules, PlacesOnlyAtTheStart) {
  struct Case {
    const char* folder;
    bool fits;
  };
  const Case cases[] = {
      {"%ProgramFiles%\\App\\", true},
      {"%programfiles%\\App\\", true},
      {"%TEMP%", true},
      {"%LOCALAPPDATA%\\Programs\\App\\", true},
      {"C:\\App\\", true},
      {"", true},
      {"100%\\", true},
      {"C:\\50% off\\", true},
      {"%\\%%\\", true},  // too short to be a place
      {"C:\\%TEMP%\\", false},
      {"App\\%WINDIR%\\", false},
      {"%ProgramFile%\\App\\", false},
      {"%TEMP%x\\", true},     // no place: the level goes on past its percent sign
      {"%TEMP%/App/", false},  // the stub resolves a place before a back slash only
      {"%HOME%\\", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(placesFit(c.folder), c.fits) << c.folder;
  }
}

TEST(EntryRules, TimesWindowsCanStore) {
  EXPECT_TRUE(storableTime(0));
  EXPECT_TRUE(storableTime(EarliestFileTime + 1));
  EXPECT_TRUE(storableTime(LatestFileTime));
  EXPECT_FALSE(storableTime(EarliestFileTime));  // file time 0: "leave unchanged"
  EXPECT_FALSE(storableTime(EarliestFileTime - 1));
  EXPECT_FALSE(storableTime(LatestFileTime + 1));
  EXPECT_FALSE(storableTime(INT64_MAX));
  EXPECT_FALSE(storableTime(INT64_MIN));
}

}  // namespace
