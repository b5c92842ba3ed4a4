#include "builder/description/description.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/builder/description_fixture.h"

namespace {

using testing_support::addElement;

class DocInstallerTest : public testing_support::DescriptionTest {
 protected:
  NodeList& root = docInstaller.root;

  // "installer" with a "name", as the interpreter adds them.
  ElementNode* installer(const char* name) {
    addElement(nullptr, "installer");
    ElementNode* block = docInstaller.findBlock(Token::InstallerName);
    addElement(block, "name", name);
    return block;
  }

  // A "file" block: its children go into the node just added.
  ElementNode* file(const char* name) {
    ElementNode* node = addElement(nullptr, "file");
    if (name) addElement(node, "name", name);
    return node;
  }
};

TEST_F(DocInstallerTest, FreshDescriptionFindsNothing) {
  for (int32_t code = 0; code <= 24; ++code) {
    EXPECT_EQ(Description::findNode(root, code), nullptr) << code;
  }
  docInstaller.cursor = 5;
  EXPECT_FALSE(docInstaller.seekChild("installer"));
  EXPECT_EQ(docInstaller.cursor, 0u);
  std::string name = "keep", value = "keep";
  EXPECT_FALSE(docInstaller.readPair(name, value, true));
  EXPECT_EQ(name + value, "keepkeep");
}

TEST_F(DocInstallerTest, SecondInstallerBlockOverwritesTheName) {
  installer("A");
  installer("B");
  ASSERT_EQ(root.size(), 1u);
  ASSERT_EQ(root[0].children.size(), 1u);
  EXPECT_EQ(root[0].children[0].name, "name");
  EXPECT_EQ(root[0].children[0].value, "B");
}

TEST_F(DocInstallerTest, FileBlocksAreNewNodesInTypingOrder) {
  ElementNode* first = file("a.txt");
  ElementNode* second = file("b.txt");
  ASSERT_EQ(root.size(), 2u);
  EXPECT_EQ(first, &root[0]);
  EXPECT_EQ(second, &root[1]);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(root[i].name, "file");
    ASSERT_EQ(root[i].children.size(), 1u);
    EXPECT_EQ(root[i].children[0].value, i == 0 ? "a.txt" : "b.txt");
  }
}

TEST_F(DocInstallerTest, ReenteredInstallerKeepsPlaceAndChildren) {
  installer("A");
  file("a.txt");
  ElementNode* product = addElement(nullptr, "product");
  EXPECT_EQ(addElement(nullptr, "installer"), product);  // overwrite leaves lastAdded
  ASSERT_EQ(root.size(), 3u);
  EXPECT_EQ(root[0].name, "installer");
  EXPECT_EQ(root[1].name, "file");
  EXPECT_EQ(root[2].name, "product");
  ASSERT_EQ(root[0].children.size(), 1u);
  EXPECT_EQ(root[0].children[0].value, "A");
}

TEST_F(DocInstallerTest, ElementWithoutValueHasEmptyValue) {
  ElementNode* node = file("a.txt");
  addElement(node, "extract");
  ASSERT_EQ(node->children.size(), 2u);
  EXPECT_EQ(node->children[1].name, "extract");
  EXPECT_EQ(node->children[1].row->code, Token::FileExtract);
  EXPECT_EQ(node->children[1].value, "");
}

TEST_F(DocInstallerTest, CommentsLandInTheCurrentBlock) {
  docInstaller.addComment("first");
  addElement(nullptr, "installer");
  docInstaller.addComment(nullptr);
  ASSERT_EQ(root.size(), 3u);
  EXPECT_EQ(root[0].name, "!--");
  EXPECT_EQ(root[0].value, "first");
  EXPECT_EQ(root[0].row, &elementSchema[13]);
  EXPECT_EQ(root[2].name, "!--");
  EXPECT_EQ(root[2].value, "");
  EXPECT_TRUE(root[0].children.empty());

  ElementNode* block = docInstaller.findBlock(Token::InstallerName);
  addElement(block, "name", "A");
  docInstaller.addComment("in installer");
  ElementNode* interface = docInstaller.findBlock(Token::Progress);
  EXPECT_EQ(interface, nullptr);  // no interface yet
  addElement(docInstaller.findBlock(Token::Interface), "interface");
  interface = docInstaller.findBlock(Token::Progress);
  ASSERT_NE(interface, nullptr);
  addElement(interface, "progress", "bar");
  docInstaller.addComment("in interface");
  addElement(block, "name", "B");  // overwritten, so the comment stays after it

  ASSERT_EQ(block->children.size(), 3u);
  EXPECT_EQ(block->children[0].value, "B");
  EXPECT_EQ(block->children[1].value, "in installer");
  EXPECT_EQ(&block->children[2], interface);
  ASSERT_EQ(interface->children.size(), 2u);
  EXPECT_EQ(interface->children[1].value, "in interface");
}

TEST_F(DocInstallerTest, FindNodeSearchesDepthFirstInPreOrder) {
  file(nullptr);
  addElement(nullptr, "installer");
  docInstaller.addComment("top");
  file("b.txt");
  docInstaller.current = &root[0];
  docInstaller.addComment("inside the first file");
  EXPECT_EQ(Description::findNode(root, Token::FileName), &root[3].children[0]);
  EXPECT_EQ(Description::findNode(root, Token::Comment), &root[0].children[0]);
  EXPECT_EQ(Description::findNode(root, Token::File), &root[0]);
  EXPECT_EQ(docInstaller.findBlock(Token::FileName), &root[0]);
  EXPECT_EQ(docInstaller.findBlock(Token::File), nullptr);
  EXPECT_EQ(docInstaller.findBlock(Token::InstallerExtract), &root[1]);
}

struct Refusal {
  const char* block;  // top-level word whose node is current, or null
  const char* word;
  const char* value;
  const char* message;
};

TEST_F(DocInstallerTest, RefusedElementsPrintAndAddNothing) {
  const Refusal cases[] = {
      {nullptr, "name", "A", "Element name not defined in current block\n"},
      {nullptr, "Installer", nullptr, "Element Installer not defined in current block\n"},
      {"installer", "version", "1", "Element version not defined in current block\n"},
      {"installer", "name", nullptr, " Value for element name absent\n"},
      {"file", "name", nullptr, " Value for element name absent\n"},
  };
  for (const Refusal& c : cases) {
    testing_support::resetDocInstaller();
    addElement(nullptr, "installer");
    addElement(nullptr, "file");
    ElementNode* block = nullptr;
    if (c.block) {
      docInstaller.seekChild(c.block);
      block = &root[docInstaller.cursor];
    }
    testing::internal::CaptureStdout();
    addElement(block, c.word, c.value);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message) << c.word;
    EXPECT_EQ(root.size(), 2u) << c.word;
    EXPECT_TRUE(root[0].children.empty() && root[1].children.empty()) << c.word;
  }
}

TEST_F(DocInstallerTest, RefusalLeavesNothingPendingToAdd) {
  addElement(nullptr, "file");
  testing::internal::CaptureStdout();
  docInstaller.setPending("nothing", "x");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Element nothing not defined in current block\n");
  testing::internal::CaptureStdout();
  docInstaller.addPending(nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(root.size(), 1u);
}

TEST_F(DocInstallerTest, AddedElementStaysPending) {
  addElement(nullptr, "file");
  docInstaller.addPending(nullptr);
  EXPECT_EQ(root.size(), 2u);
  EXPECT_EQ(docInstaller.pending.name, "file");
  EXPECT_EQ(docInstaller.lastAdded, &root[1]);
}

TEST_F(DocInstallerTest, ElementOutsideTheBlockIsNotAdded) {
  addElement(nullptr, "installer");
  ElementNode* product = addElement(nullptr, "product");
  ElementNode* interface = addElement(&root[0], "interface");
  docInstaller.current = interface;
  docInstaller.setPending("progress", "bar");
  testing::internal::CaptureStdout();
  docInstaller.addPending(product);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "element progress not addition\n");
  EXPECT_TRUE(product->children.empty());
  EXPECT_EQ(docInstaller.lastAdded, interface);
}

TEST_F(DocInstallerTest, FindBlockOfUnknownCode) {
  for (int32_t code : {Token::String, Token::Exit, 0}) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(docInstaller.findBlock(code), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Token " + std::to_string(code) + " not foud\n");
  }
  testing::internal::CaptureStdout();
  EXPECT_EQ(docInstaller.findBlock(Token::Comment), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(DocInstallerTest, NodesStayPutWhileTheirListsGrow) {
  ElementNode* installerNode = installer("A");
  ElementNode* firstFile = file("a.txt");
  for (int i = 0; i < 200; ++i) {
    file(std::to_string(i).c_str());
    docInstaller.current = nullptr;
    docInstaller.addComment("c");
  }
  docInstaller.current = firstFile;
  for (int i = 0; i < 200; ++i) docInstaller.addComment("inside");
  addElement(firstFile, "extract", "dir");
  EXPECT_EQ(installerNode, &root[0]);
  EXPECT_EQ(firstFile, &root[1]);
  EXPECT_EQ(firstFile->children.size(), 202u);
  EXPECT_EQ(docInstaller.lastAdded, &firstFile->children[201]);
  EXPECT_EQ(docInstaller.lastAdded->value, "dir");
}

TEST_F(DocInstallerTest, CopiesAreDeep) {
  installer("A");
  NodeList copy = root;
  copy[0].children[0].value = "changed";
  copy[0].children.push_back(copy[0]);
  EXPECT_EQ(root[0].children.size(), 1u);
  EXPECT_EQ(root[0].children[0].value, "A");
  // Assigning a list from inside itself must copy before the old nodes go.
  copy = copy[0].children;
  ASSERT_EQ(copy.size(), 2u);
  EXPECT_EQ(copy[0].value, "changed");
  ASSERT_EQ(copy[1].children.size(), 1u);
  EXPECT_EQ(copy[1].children[0].value, "changed");
}

TEST_F(DocInstallerTest, CursorWalksTheFileElements) {
  installer("A");
  docInstaller.current = nullptr;
  docInstaller.addComment("between");
  ElementNode* first = file("a.txt");
  docInstaller.current = first;
  docInstaller.addComment("note");
  addElement(first, "extract", "dir");
  file("b.txt");

  docInstaller.current = nullptr;
  ASSERT_TRUE(docInstaller.seekChild("file"));
  EXPECT_EQ(docInstaller.cursor, 2u);
  const char* pairs[][2] = {{"name", "a.txt"}, {"!--", "note"}, {"extract", "dir"}};
  std::string name, value;
  for (size_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(docInstaller.readPair(name, value, i == 0)) << i;
    EXPECT_EQ(name, pairs[i][0]);
    EXPECT_EQ(value, pairs[i][1]);
  }
  EXPECT_FALSE(docInstaller.readPair(name, value, false));
  EXPECT_EQ(value, "dir");

  ASSERT_TRUE(docInstaller.seekNextFile());
  EXPECT_EQ(docInstaller.cursor, 3u);
  ASSERT_TRUE(docInstaller.readPair(name, value, true));
  EXPECT_EQ(value, "b.txt");
  EXPECT_FALSE(docInstaller.seekNextFile());
  EXPECT_EQ(docInstaller.cursor, 3u);

  docInstaller.current = docInstaller.findBlock(Token::Interface);
  ASSERT_TRUE(docInstaller.seekChild("name"));
  EXPECT_FALSE(docInstaller.readPair(name, value, true));
  EXPECT_FALSE(docInstaller.seekChild("Name"));
}

TEST_F(DocInstallerTest, CursorBeyondTheScopeReadsNothing) {
  file("a.txt");
  file("b.txt");
  docInstaller.current = nullptr;
  ASSERT_TRUE(docInstaller.seekChild("file"));
  ASSERT_TRUE(docInstaller.seekNextFile());
  docInstaller.current = &root[0];  // one child only, cursor still 1
  std::string name, value;
  EXPECT_FALSE(docInstaller.readPair(name, value, true));
}

}  // namespace
