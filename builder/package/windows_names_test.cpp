#include "builder/package/windows_names.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowsNames, RefusesWhatWindowsCannotCreate) {
  const struct {
    const char* name;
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
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isWindowsName(c.name), c.allowed) << c.name;
}

TEST(WindowsNames, CaseKeyJoinsNamesThatDifferOnlyInCase) {
  EXPECT_EQ(caseKey("ReadMe.TXT"), caseKey("readme.txt"));
  EXPECT_NE(caseKey("a.txt"), caseKey("b.txt"));
  EXPECT_EQ(caseKey("Caf\xC3\xA9"), "caf\xC3\xA9");
}

}  // namespace
