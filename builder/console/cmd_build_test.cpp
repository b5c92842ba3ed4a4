#include <gtest/gtest.h>

#include <string>

#include "builder/console/console_checks.h"
#include "builder/console/interpreter.h"
#include "tests/support/builder/description_fixture.h"
#include "tests/support/reporter_reset.h"
#include "tests/support/scoped_folder.h"

namespace {

using testing_support::addElement;

class CmdBuildTest : public testing_support::DescriptionTest {
 protected:
  void SetUp() override {
    input.exhausted = true;  // nothing follows "build"
  }

  // What "build" prints, and checks that it leaves the end of input as the token.
  std::string build() {
    // cmdBuild() finishes by reading the next token. With the input exhausted that must be
    // Token::End, both returned and left in `type`.
    console.type = Token::Build;
    testing::internal::CaptureStdout();
    int32_t next = console.cmdBuild();
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(next, Token::End);
    EXPECT_EQ(console.type, Token::End);
    return printed;
  }

  void describe(const std::string& output, const char* color, const std::string& source) {
    addElement(nullptr, "installer");
    addElement(doc.findBlock(Token::InstallerName), "name", output.c_str());
    if (color) {
      addElement(doc.findBlock(Token::Interface), "interface");
      addElement(doc.findBlock(Token::Color), "color", color);
    }
    ElementNode* file = addElement(nullptr, "file");
    addElement(file, "name", source.c_str());
  }

  CharSource input;
  ConsoleSession session{doc, report};
  Interpreter console{&input, session};
  testing_support::ScopedFolder folder;
};

TEST_F(CmdBuildTest, FailedChecksBuildNothing) {
  describe(folder.path("pkg.exe"), "yellow", folder.write("a.txt", "a"));
  EXPECT_EQ(build(), "Invalid variable value: color\n");
  EXPECT_TRUE(session.anyBuildFailed);

  testing_support::resetDescription(doc);
  session.anyBuildFailed = false;
  addElement(nullptr, "installer");
  EXPECT_EQ(build(),
            "Required element name absent\nRequired element file absent\n"
            "Required element name absent\n\nStructure current document not correct\n");
  EXPECT_TRUE(session.anyBuildFailed);
  EXPECT_FALSE(std::filesystem::exists(folder.path("pkg.exe")));
}

TEST_F(CmdBuildTest, PendingCollectionMessageEndsTheBuild) {
  std::string missing = folder.path("missing.txt");
  describe(folder.path("pkg.exe"), "green", missing);
  EXPECT_EQ(build(),
            "\nStructure current document correct\nBuild start \n"
            "No such file or directory " +
                missing + "\n");
  EXPECT_TRUE(session.anyBuildFailed);
  EXPECT_FALSE(report.error);
  EXPECT_FALSE(std::filesystem::exists(folder.path("pkg.exe")));
}

}  // namespace
