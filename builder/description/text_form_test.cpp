/*
 * Builds small descriptions and compares their text form, either joined into one string or piece
 * by piece where the split itself matters. The fixture supplies `doc`; elements are added under a
 * given parent, or at the top for null, and writeText then reads the result.
 */
#include "builder/description/text_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/builder/description_fixture.h"

namespace {

using testing_support::addElement;

class TextFormTest : public testing_support::DescriptionTest {
 protected:
  // Starts from an empty list on each call, since writeText only appends.
  std::vector<std::string> pieces() {
    std::vector<std::string> list;
    writeText(doc, list);
    return list;
  }

  std::string text() {
    std::string joined;
    for (const std::string& piece : pieces()) joined += piece;
    return joined;
  }

  // Returns the file element, not its name, so that a test can add more children to it.
  ElementNode* file(const char* name) {
    ElementNode* node = addElement(nullptr, "file");
    addElement(node, "name", name);
    return node;
  }
};

TEST_F(TextFormTest, WholeDescription) {
  ElementNode* installer = addElement(nullptr, "installer");
  addElement(installer, "name", "A");
  ElementNode* interface = addElement(installer, "interface");
  addElement(interface, "progress", "bar");
  file("B");
  // No parent is passed: the comment lands inside the file added just before, as the expected text
  // shows.
  doc.addComment("C");
  ElementNode* product = addElement(nullptr, "product");
  addElement(product, "name", "A");
  EXPECT_EQ(text(),
            "<installer>\n<name>\n\"A\"\n</name>\n<interface>\n<progress>\n\"bar\"\n"
            "</progress>\n</interface>\n</installer>\n<file>\n<name>\n\"B\"\n</name>\n"
            "<!--\"C\"\n-->\n</file>\n<product>\n<name>\n\"A\"\n</name>\n</product>\n");
}

TEST_F(TextFormTest, EmptyDescriptionHasNoPieces) { EXPECT_TRUE(pieces().empty()); }

// A null comment gives only its two markers, with no empty pair of quotes between them. The
// opening marker has no line end, so a value follows it on the same line, and a line break within
// the value stays as it is.
TEST_F(TextFormTest, CommentPieces) {
  doc.addComment(nullptr);
  doc.addComment("two\nlines");
  const std::vector<std::string> expected = {"<!--", "-->\n", "<!--", "\"two\nlines\"\n", "-->\n"};
  EXPECT_EQ(pieces(), expected);
}

// An empty "extract" still gets both of its tags.
TEST_F(TextFormTest, ElementWithoutValueHasNoValueLine) {
  ElementNode* node = file("a.txt");
  addElement(node, "extract");
  const std::vector<std::string> expected = {"<file>\n",  "<name>\n",    "\"a.txt\"\n",
                                             "</name>\n", "<extract>\n", "</extract>\n",
                                             "</file>\n"};
  EXPECT_EQ(pieces(), expected);
}

TEST_F(TextFormTest, FilesInTheOrderAdded) {
  file("1");
  file("2");
  file("3");
  EXPECT_EQ(text(),
            "<file>\n<name>\n\"1\"\n</name>\n</file>\n"
            "<file>\n<name>\n\"2\"\n</name>\n</file>\n"
            "<file>\n<name>\n\"3\"\n</name>\n</file>\n");
}

// Outer spaces, backslashes and angle brackets pass through unchanged. Piece 2 is the value, after
// the tags of the file and its name.
TEST_F(TextFormTest, ValuesAreWrittenAsHeld) {
  file(" C:\\Program Files\\a b\\  <x> ");
  EXPECT_EQ(pieces()[2], "\" C:\\Program Files\\a b\\  <x> \"\n");
}

// Children can be written without their parent: no "file" tags appear, and what the list held
// before stays in front.
TEST_F(TextFormTest, WriteNodesAppendsToTheList) {
  file("a");
  std::vector<std::string> list = {"kept"};
  writeNodes(doc.root[0].children, list);
  const std::vector<std::string> expected = {"kept", "<name>\n", "\"a\"\n", "</name>\n"};
  EXPECT_EQ(list, expected);
}

}  // namespace
