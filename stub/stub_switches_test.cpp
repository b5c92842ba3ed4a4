#include "stub/stub_switches.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/wide_text.h"

namespace {

struct Outcome {
  bool quiet, usage, wrong;
  std::string folder;
  std::u16string passed;
};

bool operator==(const Outcome& a, const Outcome& b) {
  return a.quiet == b.quiet && a.usage == b.usage && a.wrong == b.wrong && a.folder == b.folder &&
         a.passed == b.passed;
}

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  return out << "quiet " << o.quiet << " usage " << o.usage << " wrong " << o.wrong << " folder "
             << o.folder << " passed " << std::string(o.passed.begin(), o.passed.end());
}

Outcome read(const std::u16string& arguments, bool switches, bool runs) {
  SwitchRequest request;
  std::u16string line = u"setup.exe" + arguments;
  readSwitches(line.c_str(), switches, runs, platform::Utf8CodePage, &request);
  return {request.quiet, request.usage, request.wrong, request.folder, request.passed};
}

TEST(StubSwitches, ReadAsThePackageAsks) {
  struct Case {
    const char* what;
    std::u16string arguments;
    bool switches, runs;
    Outcome outcome;
  };
  const Case cases[] = {
      {"no switches, no program: every word ignored",
       u" /S junk /D=C:\\x",
       false,
       false,
       {false, false, false, "", u""}},
      {"no switches, a program: every word passed as written",
       u" /S \"a b\"  c\\\"d",
       false,
       true,
       {false, false, false, "", u" /S \"a b\" c\\\"d"}},
      {"quiet in any case", u" /s", true, false, {true, false, false, "", u""}},
      {"usage", u" /?", true, false, {false, true, false, "", u""}},
      {"a folder gets its back slash",
       u" /S /D=C:\\App",
       true,
       false,
       {true, false, false, "C:\\App\\", u""}},
      {"a folder takes the rest of the line, blanks and all",
       u" /d=C:\\Program Files\\App\\",
       true,
       false,
       {false, false, false, "C:\\Program Files\\App\\", u""}},
      {"a quoted folder",
       u" \"/D=C:\\My App\"",
       true,
       false,
       {false, false, false, "C:\\My App\\", u""}},
      {"a folder in UTF-8",
       u" /D=C:\\Donn\u00e9es",
       true,
       false,
       {false, false, false,
        "C:\\Donn\xc3\xa9"
        "es\\",
        u""}},
      {"an empty folder", u" /D=", true, false, {false, false, true, "", u""}},
      {"an unknown switch", u" /X", true, false, {false, false, true, "", u""}},
      {"a word that is no switch", u" setup", true, false, {false, false, true, "", u""}},
      {"a switch's name cut short", u" /Sx", true, false, {false, false, true, "", u""}},
      {"a program takes the words the package does not",
       u" /S /X \"a b\" /D=C:\\App",
       true,
       true,
       {true, false, false, "C:\\App\\", u" /X \"a b\""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read(c.arguments, c.switches, c.runs), c.outcome) << c.what;
  }
}

TEST(StubSwitches, ThePeersSpellingsOnlyWithoutAProgram) {
  struct Case {
    const char* what;
    std::u16string arguments;
    bool runs;
    Outcome outcome;
  };
  const Case cases[] = {
      {"-y confirms nothing", u" -y", false, {false, false, false, "", u""}},
      {"-o and the next word", u" -o C:\\App", false, {false, false, false, "C:\\App\\", u""}},
      {"-o with the folder in its word",
       u" -OC:\\App\\",
       false,
       {false, false, false, "C:\\App\\", u""}},
      {"--target and a quoted folder",
       u" --TARGET \"C:\\My App\" /S",
       false,
       {true, false, false, "C:\\My App\\", u""}},
      {"the last folder given",
       u" -o C:\\A --target C:\\B",
       false,
       {false, false, false, "C:\\B\\", u""}},
      {"-o at the end", u" -o", false, {false, false, true, "", u""}},
      {"--target at the end", u" --target", false, {false, false, true, "", u""}},
      {"--target cut short", u" --targe C:\\App", false, {false, false, true, "", u""}},
      {"-y and more", u" -yes", false, {false, false, true, "", u""}},
      {"a wrong word before a folder stays wrong",
       u" /X /D=C:\\App",
       false,
       {false, false, true, "C:\\App\\", u""}},
      {"a program takes them as its own",
       u" -y -o C:\\App --target C:\\B -oC:\\C",
       true,
       {false, false, false, "", u" -y -o C:\\App --target C:\\B -oC:\\C"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read(c.arguments, true, c.runs), c.outcome) << c.what;
  }
}

TEST(StubSwitches, RefuseAFolderThatDoesNotFit) {
  std::u16string folder(PathRoom - 2, u'a');
  EXPECT_FALSE(read(u" /D=" + folder, true, false).wrong);
  EXPECT_TRUE(read(u" /D=" + folder + u"a", true, false).wrong);
}

}  // namespace
