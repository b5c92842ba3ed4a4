#include "builder/description/folder_values.h"

#include <gtest/gtest.h>

#include "tests/support/builder/description_fixture.h"

namespace {

using testing_support::addElement;

// The messages are spelt out again here, so a change of wording in the code under test makes these
// tests fail.
const char NoSeparator[] = "Folder does not end with a back slash";
const char Refused[] = "Folder holds a character Windows refuses in a path";
const char PartRefused[] =
    "Folder holds a part Windows refuses (empty, . or .., a device name, a trailing dot or "
    "blank, or over 255 characters)";

TEST(FolderValues, JudgesEachFolderAsWindowsTakesIt) {
  struct Case {
    std::string folder;
    const char* fault;
  };
  // A null fault means the folder is accepted. The accented name is split into two literals
  // because a hex escape takes in every hex digit that follows, and the "e" after \xa9 is one. The
  // part of 256 letters is one over the limit of 255.
  const Case cases[] = {
      {"", nullptr},
      {"C:\\Acme Tool\\", nullptr},
      {"installed\\", nullptr},
      {"C:/Acme/", nullptr},
      {"\\\\server\\share\\", nullptr},
      {"Donn\xc3\xa9"
       "es\\",
       nullptr},
      {"C:\\Acme Tool", NoSeparator},
      {"C:", NoSeparator},
      {"C:\\a:b\\", Refused},
      {"C:\\a*\\", Refused},
      {"C:\\a?\\", Refused},
      {"a<b>\\", Refused},
      {"a|b\\", Refused},
      {"tab\there\\", Refused},
      {"1:\\", Refused},
      {"\\\\?\\C:\\Acme\\", nullptr},
      {"C:\\bad|dir\\", Refused},
      {"C:\\con\\", PartRefused},
      {"C:\\Acme\\..\\", PartRefused},
      {".\\", PartRefused},
      {"C:\\dir.\\", PartRefused},
      {"C:\\dir \\", PartRefused},
      {std::string(256, 'd') + "\\", PartRefused},
      {"C:\\con", PartRefused},  // what Windows refuses comes before the separator
  };
  for (const Case& c : cases) {
    const char* fault = folderFault(c.folder);
    // Null and "" differ for EXPECT_STREQ, so both sides turn null into "" first; this also keeps
    // a null out of the comparison.
    EXPECT_STREQ(fault ? fault : "", c.fault ? c.fault : "") << c.folder;
  }
}

class FolderProblemsTest : public testing_support::DescriptionTest {};

TEST_F(FolderProblemsTest, NamesEveryUnfitFolderOfTheDescription) {
  ElementNode* installer = addElement(nullptr, "installer");
  addElement(installer, "extract", "C:\\Acme Tool");
  ElementNode* good = addElement(nullptr, "file");
  addElement(good, "name", "a.txt");
  addElement(good, "extract", "sub\\");
  ElementNode* bad = addElement(nullptr, "file");
  addElement(bad, "name", "b.txt");
  addElement(bad, "extract", "a*b\\");
  std::vector<FolderProblem> problems = folderProblems(doc, folderFault);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_STREQ(problems[0].fault, NoSeparator);
  EXPECT_EQ(problems[0].folder, "C:\\Acme Tool");
  EXPECT_STREQ(problems[1].fault, Refused);
  EXPECT_EQ(problems[1].folder, "a*b\\");
  // Every build asks what Windows refuses; the separator only sfxbuild FILE.
  problems = folderProblems(doc, windowsFolderFault);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].folder, "a*b\\");
}

}  // namespace
