#include "builder/description/description_checks.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/builder/description_fixture.h"

namespace {

using testing_support::addElement;

class DescriptionChecksTest : public testing_support::DescriptionTest {
 protected:
  ElementNode* installer(const char* name) {
    ElementNode* node = addElement(nullptr, "installer");
    if (name) addElement(node, "name", name);
    return node;
  }

  void file(const char* name) {
    ElementNode* node = addElement(nullptr, "file");
    if (name) addElement(node, "name", name);
  }

  void display(const char* progress, const char* color) {
    ElementNode* node = installer("setup.exe");
    ElementNode* interface = addElement(node, "interface");
    if (progress) addElement(interface, "progress", progress);
    if (color) addElement(interface, "color", color);
  }

  // Runs `check` and returns its result with what it printed.
  static std::pair<bool, std::string> run(bool (*check)()) {
    testing::internal::CaptureStdout();
    bool passed = check();
    return {passed, testing::internal::GetCapturedStdout()};
  }
};

TEST_F(DescriptionChecksTest, EmptyDescriptionLacksEveryRequiredElement) {
  EXPECT_EQ(run(checkValues), std::make_pair(true, std::string()));
  EXPECT_EQ(run(checkRequiredElements),
            std::make_pair(false, std::string("Required element installer absent\n"
                                              "Required element name absent\n"
                                              "Required element file absent\n"
                                              "Required element name absent\n")));
  EXPECT_EQ(run(checkRequiredValues), std::make_pair(true, std::string()));
}

TEST_F(DescriptionChecksTest, InstallerWithoutName) {
  installer(nullptr);
  file("a.txt");
  EXPECT_EQ(run(checkRequiredElements),
            std::make_pair(false, std::string("Required element name absent\n")));
}

TEST_F(DescriptionChecksTest, EmptyInstallerNameIsAMissingValue) {
  installer("");
  file("a.txt");
  EXPECT_EQ(run(checkRequiredElements), std::make_pair(true, std::string()));
  EXPECT_EQ(run(checkRequiredValues),
            std::make_pair(false, std::string("Required value name absent\n")));
}

TEST_F(DescriptionChecksTest, OnlyTheFirstFileNeedsAName) {
  installer("setup.exe");
  file("a.txt");
  file(nullptr);
  EXPECT_EQ(run(checkValues), std::make_pair(true, std::string()));
  EXPECT_EQ(run(checkRequiredElements), std::make_pair(true, std::string()));
  EXPECT_EQ(run(checkRequiredValues), std::make_pair(true, std::string()));
}

TEST_F(DescriptionChecksTest, FirstFileNameInTreeOrderIsTheOneLookedAt) {
  installer("setup.exe");
  file(nullptr);
  file("");
  file("b.txt");
  EXPECT_EQ(run(checkRequiredValues),
            std::make_pair(false, std::string("Required value name absent\n")));
}

struct Restricted {
  const char* progress;
  const char* color;
  const char* message;
};

TEST_F(DescriptionChecksTest, RestrictedValuesHoldOnlyAllowedWords) {
  const char* badProgress = "Invalid variable value: progress\n";
  const char* badColor = "Invalid variable value: color\n";
  const Restricted cases[] = {
      {"bar", nullptr, ""},
      {"percent", nullptr, ""},
      {"bar percent", nullptr, ""},
      {"bar|percent", nullptr, ""},
      {"cent", nullptr, ""},
      {"\"bar\"\t", nullptr, ""},
      {"   ", nullptr, ""},
      {"", "", ""},
      {nullptr, "red green", ""},
      {nullptr, "gre", ""},
      {"Bar", nullptr, badProgress},
      {"bars", nullptr, badProgress},
      {"line", nullptr, badProgress},
      {"barpercent", nullptr, badProgress},
      {"bar line", "blue", badProgress},
      {nullptr, "yellow", badColor},
      // Neither letter nor separator: invalid, and the scan does not stall.
      {"bar2", nullptr, badProgress},
      {"bar-percent", nullptr, badProgress},
      {"7", nullptr, badProgress},
      {nullptr, "red.", badColor},
      {"bar", "\xE9t\xE9", badColor},
      {"line", "yellow", "Invalid variable value: progress\nInvalid variable value: color\n"},
  };
  for (const Restricted& c : cases) {
    testing_support::resetDocInstaller();
    display(c.progress, c.color);
    auto [passed, printed] = run(checkValues);
    EXPECT_EQ(printed, c.message) << c.progress << "/" << c.color;
    EXPECT_EQ(passed, *c.message == '\0') << c.progress << "/" << c.color;
  }
}

TEST_F(DescriptionChecksTest, ValueWithANulByteIsInvalid) {
  display(nullptr, nullptr);
  ElementNode* interface = docInstaller.findBlock(Token::Progress);
  addElement(interface, "progress", "bar");
  interface->children[0].value.push_back('\0');
  EXPECT_EQ(run(checkValues),
            std::make_pair(false, std::string("Invalid variable value: progress\n")));
}

TEST_F(DescriptionChecksTest, CompressionTakesItsWordsAlone) {
  const char* bad = "Invalid variable value: compression\n";
  const std::pair<const char*, const char*> cases[] = {
      {"lzma", ""},       {"none", ""},       {"", ""},       {"zip", bad},
      {"lzma2", bad},     {"LZMA", bad},      {"lz", bad},    {"ma", bad},
      {"lzma|lzma", bad}, {"lzma none", bad}, {" lzma", bad},
  };
  for (const auto& [value, message] : cases) {
    testing_support::resetDocInstaller();
    addElement(installer("setup.exe"), "compression", value);
    EXPECT_EQ(run(checkValues), std::make_pair(*message == '\0', std::string(message))) << value;
  }
}

}  // namespace
