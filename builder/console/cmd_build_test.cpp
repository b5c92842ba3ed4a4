#include <gtest/gtest.h>

#include <string>

#include "builder/console/build_outcome.h"
#include "builder/console/interpreter.h"
#include "tests/support/builder/description_fixture.h"
#include "tests/support/reporter_reset.h"
#include "tests/support/scoped_folder.h"

namespace {

using testing_support::addElement;

class CmdBuildTest : public testing_support::DescriptionTest {
 protected:
  void SetUp() override {
    DescriptionTest::SetUp();
    testing_support::resetReporter();
    anyBuildFailed = false;
    input.exhausted = true;  // nothing follows "build"
  }
  void TearDown() override {
    DescriptionTest::TearDown();
    testing_support::resetReporter();
    anyBuildFailed = false;
  }

  // What "build" prints, and checks that it leaves the end of input as the token.
  std::string build() {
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
    addElement(docInstaller.findBlock(Token::InstallerName), "name", output.c_str());
    if (color) {
      addElement(docInstaller.findBlock(Token::Interface), "interface");
      addElement(docInstaller.findBlock(Token::Color), "color", color);
    }
    ElementNode* file = addElement(nullptr, "file");
    addElement(file, "name", source.c_str());
  }

  CharSource input;
  Interpreter console{&input};
  testing_support::ScopedFolder folder;
};

TEST_F(CmdBuildTest, FailedChecksBuildNothing) {
  describe(folder.path("pkg.exe"), "yellow", folder.write("a.txt", "a"));
  EXPECT_EQ(build(), "Invalid variable value: color\n");
  EXPECT_TRUE(anyBuildFailed);

  testing_support::resetDocInstaller();
  anyBuildFailed = false;
  addElement(nullptr, "installer");
  EXPECT_EQ(build(),
            "Required element name absent\nRequired element file absent\n"
            "Required element name absent\n\nStructure current document not correct\n");
  EXPECT_TRUE(anyBuildFailed);
  EXPECT_FALSE(std::filesystem::exists(folder.path("pkg.exe")));
}

TEST_F(CmdBuildTest, PendingCollectionMessageEndsTheBuild) {
  std::string missing = folder.path("missing.txt");
  describe(folder.path("pkg.exe"), "green", missing);
  EXPECT_EQ(build(),
            "\nStructure current document correct\nBuild start \n"
            "No such file or directory " +
                missing + "\n");
  EXPECT_TRUE(anyBuildFailed);
  EXPECT_FALSE(reporter.error);
  EXPECT_FALSE(std::filesystem::exists(folder.path("pkg.exe")));
}

}  // namespace
