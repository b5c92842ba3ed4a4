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

  // Whether `check` passed, with its faults as the console prints them.
  std::pair<bool, std::string> run(std::vector<DescriptionFault> (*check)(const Description&)) {
    std::string printed;
    std::vector<DescriptionFault> faults = check(doc);
    for (const DescriptionFault& fault : faults) printed += fault.message + "\n";
    return {faults.empty(), printed};
  }
};

TEST_F(DescriptionChecksTest, EmptyDescriptionLacksEveryRequiredElement) {
  EXPECT_EQ(run(valueFaults), std::make_pair(true, std::string()));
  EXPECT_EQ(run(requiredElementFaults),
            std::make_pair(false, std::string("Required element installer absent\n"
                                              "Required element name absent\n"
                                              "Required element file absent\n"
                                              "Required element name absent\n")));
  EXPECT_EQ(run(requiredValueFaults), std::make_pair(true, std::string()));
}

TEST_F(DescriptionChecksTest, InstallerWithoutName) {
  installer(nullptr);
  file("a.txt");
  EXPECT_EQ(run(requiredElementFaults),
            std::make_pair(false, std::string("Required element name absent\n")));
}

TEST_F(DescriptionChecksTest, EmptyInstallerNameIsAMissingValue) {
  installer("");
  file("a.txt");
  EXPECT_EQ(run(requiredElementFaults), std::make_pair(true, std::string()));
  EXPECT_EQ(run(requiredValueFaults),
            std::make_pair(false, std::string("Required value name absent\n")));
}

TEST_F(DescriptionChecksTest, OnlyTheFirstFileNeedsAName) {
  installer("setup.exe");
  file("a.txt");
  file(nullptr);
  EXPECT_EQ(run(valueFaults), std::make_pair(true, std::string()));
  EXPECT_EQ(run(requiredElementFaults), std::make_pair(true, std::string()));
  EXPECT_EQ(run(requiredValueFaults), std::make_pair(true, std::string()));
}

TEST_F(DescriptionChecksTest, FirstFileNameInTreeOrderIsTheOneLookedAt) {
  installer("setup.exe");
  file(nullptr);
  file("");
  file("b.txt");
  EXPECT_EQ(run(requiredValueFaults),
            std::make_pair(false, std::string("Required value name absent\n")));
}

// One pair of values and the exact output expected; an empty message means that the check must
// pass.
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
    testing_support::resetDescription(doc);
    display(c.progress, c.color);
    auto [passed, printed] = run(valueFaults);
    EXPECT_EQ(printed, c.message) << c.progress << "/" << c.color;
    EXPECT_EQ(passed, *c.message == '\0') << c.progress << "/" << c.color;
  }
}

TEST_F(DescriptionChecksTest, ValueWithANulByteIsInvalid) {
  display(nullptr, nullptr);
  ElementNode* interface = doc.findBlock(Token::Progress);
  addElement(interface, "progress", "bar");
  interface->children[0].value.push_back('\0');
  EXPECT_EQ(run(valueFaults),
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
    testing_support::resetDescription(doc);
    addElement(installer("setup.exe"), "compression", value);
    EXPECT_EQ(run(valueFaults), std::make_pair(*message == '\0', std::string(message))) << value;
  }
}

// Each fault the sequence tells, as "fault: " or "folder: " and its text.
class Transcript : public CheckListener {
 public:
  void fault(const DescriptionFault& fault) override { said += "fault: " + fault.message + "\n"; }
  void folder(const FolderProblem& problem) override {
    said += std::string("folder: ") + problem.fault + " " + problem.folder + "\n";
  }
  std::string said;
};

// Refuses every folder but the empty one, so that a test can tell where the folders come.
const char* anyFolder(const std::string& folder) { return folder.empty() ? nullptr : "unfit"; }

struct Sequence {
  const char* what;
  const char* color;    // of the interface; null: none
  const char* extract;  // of the installer; null: none
  bool withFile;
  FolderJudge folders;
  bool stopAtFault;
  Checked checked;
  const char* said;
};

TEST_F(DescriptionChecksTest, SequenceRunsValuesFoldersElementsThenValuesInOrder) {
  const char* badColor = "fault: Invalid variable value: color\n";
  const char* folder = "folder: unfit C:\\x\n";
  const char* noFile = "fault: Required element file absent\nfault: Required element name absent\n";
  const Sequence cases[] = {
      {"all well", "red", "C:\\x", true, nullptr, true, Checked::Correct, ""},
      {"a value stops the console", "yellow", "C:\\x", false, anyFolder, true, Checked::Refused,
       badColor},
      {"a folder stops the console", "red", "C:\\x", false, anyFolder, true, Checked::Refused,
       folder},
      {"no folders unless asked", "red", "C:\\x", false, nullptr, true, Checked::Incorrect, noFile},
      {"everything without stopping", "yellow", "C:\\x", false, anyFolder, false, Checked::Refused,
       "fault: Invalid variable value: color\nfolder: unfit C:\\x\n"
       "fault: Required element file absent\nfault: Required element name absent\n"},
      {"structure alone without stopping", "red", nullptr, false, nullptr, false,
       Checked::Incorrect, noFile},
  };
  for (const Sequence& c : cases) {
    testing_support::resetDescription(doc);
    ElementNode* node = installer("setup.exe");
    if (c.extract) addElement(node, "extract", c.extract);
    if (c.color) addElement(addElement(node, "interface"), "color", c.color);
    if (c.withFile) file("a.txt");
    Transcript transcript;
    EXPECT_EQ(checkDescription(doc, {c.folders, c.stopAtFault}, transcript), c.checked) << c.what;
    EXPECT_EQ(transcript.said, c.said) << c.what;
  }
}

TEST_F(DescriptionChecksTest, SequenceWithoutStoppingAsksTheValuesOfMissingElements) {
  installer("");
  Transcript transcript;
  EXPECT_EQ(checkDescription(doc, {nullptr, false}, transcript), Checked::Incorrect);
  EXPECT_EQ(transcript.said,
            "fault: Required element file absent\nfault: Required element name absent\n"
            "fault: Required value name absent\n");
  Transcript console;
  EXPECT_EQ(checkDescription(doc, {nullptr, true}, console), Checked::Incorrect);
  EXPECT_EQ(console.said,
            "fault: Required element file absent\nfault: Required element name absent\n");
}

}  // namespace
