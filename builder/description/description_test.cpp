#include "builder/description/description.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/files/shown_message.h"
#include "tests/support/builder/description_fixture.h"

namespace {

using testing_support::addElement;

class DocInstallerTest : public testing_support::DescriptionTest {
 protected:
  NodeList& root = doc.root;

  // Shows a refusal the description recorded, as the console does.
  void showRefusal() {
    if (report.error) showMessage(report);
  }

  // "installer" with a "name", as the interpreter adds them.
  ElementNode* installer(const char* name) {
    addElement(nullptr, "installer");
    ElementNode* block = doc.findBlock(Token::InstallerName);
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
  EXPECT_EQ(doc.find(Token::Installer), nullptr);
  EXPECT_EQ(Description::childValue(doc.find(Token::Installer), "name"), nullptr);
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
  doc.addComment("first");
  addElement(nullptr, "installer");
  doc.addComment(nullptr);
  ASSERT_EQ(root.size(), 3u);
  EXPECT_EQ(root[0].name, "!--");
  EXPECT_EQ(root[0].value, "first");
  EXPECT_EQ(root[0].row, &elementSchema[13]);
  EXPECT_EQ(root[2].name, "!--");
  EXPECT_EQ(root[2].value, "");
  EXPECT_TRUE(root[0].children.empty());

  ElementNode* block = doc.findBlock(Token::InstallerName);
  addElement(block, "name", "A");
  doc.addComment("in installer");
  ElementNode* interface = doc.findBlock(Token::Progress);
  EXPECT_EQ(interface, nullptr);  // no interface yet
  addElement(doc.findBlock(Token::Interface), "interface");
  interface = doc.findBlock(Token::Progress);
  ASSERT_NE(interface, nullptr);
  addElement(interface, "progress", "bar");
  doc.addComment("in interface");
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
  doc.addComment("top");
  file("b.txt");
  doc.current = &root[0];
  doc.addComment("inside the first file");
  EXPECT_EQ(Description::findNode(root, Token::FileName), &root[3].children[0]);
  EXPECT_EQ(Description::findNode(root, Token::Comment), &root[0].children[0]);
  EXPECT_EQ(Description::findNode(root, Token::File), &root[0]);
  EXPECT_EQ(doc.findBlock(Token::FileName), &root[0]);
  EXPECT_EQ(doc.findBlock(Token::File), nullptr);
  EXPECT_EQ(doc.findBlock(Token::InstallerExtract), &root[1]);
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
    testing_support::resetDescription(doc);
    addElement(nullptr, "installer");
    addElement(nullptr, "file");
    ElementNode* block = nullptr;
    for (size_t i = 0; c.block && i < root.size(); ++i) {
      if (root[i].name == c.block) block = &root[i];
    }
    testing::internal::CaptureStdout();
    addElement(block, c.word, c.value);
    showRefusal();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message) << c.word;
    EXPECT_EQ(root.size(), 2u) << c.word;
    EXPECT_TRUE(root[0].children.empty() && root[1].children.empty()) << c.word;
  }
}

TEST_F(DocInstallerTest, RefusalLeavesNothingPendingToAdd) {
  addElement(nullptr, "file");
  testing::internal::CaptureStdout();
  doc.setPending("nothing", "x");
  showRefusal();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Element nothing not defined in current block\n");
  testing::internal::CaptureStdout();
  doc.addPending(nullptr);
  showRefusal();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(root.size(), 1u);
}

TEST_F(DocInstallerTest, AddedElementStaysPending) {
  addElement(nullptr, "file");
  doc.addPending(nullptr);
  EXPECT_EQ(root.size(), 2u);
  EXPECT_EQ(doc.pending.name, "file");
  EXPECT_EQ(doc.lastAdded, &root[1]);
}

TEST_F(DocInstallerTest, ElementOutsideTheBlockIsNotAdded) {
  addElement(nullptr, "installer");
  ElementNode* product = addElement(nullptr, "product");
  ElementNode* interface = addElement(&root[0], "interface");
  doc.current = interface;
  doc.setPending("progress", "bar");
  testing::internal::CaptureStdout();
  doc.addPending(product);
  showRefusal();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "element progress not addition\n");
  EXPECT_TRUE(product->children.empty());
  EXPECT_EQ(doc.lastAdded, interface);
}

TEST_F(DocInstallerTest, FindBlockOfUnknownCode) {
  for (int32_t code : {Token::String, Token::Exit, 0}) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(doc.findBlock(code), nullptr);
    showRefusal();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Token " + std::to_string(code) + " not foud\n");
  }
  testing::internal::CaptureStdout();
  EXPECT_EQ(doc.findBlock(Token::Comment), nullptr);
  showRefusal();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(DocInstallerTest, NodesStayPutWhileTheirListsGrow) {
  ElementNode* installerNode = installer("A");
  ElementNode* firstFile = file("a.txt");
  for (int i = 0; i < 200; ++i) {
    file(std::to_string(i).c_str());
    doc.current = nullptr;
    doc.addComment("c");
  }
  doc.current = firstFile;
  for (int i = 0; i < 200; ++i) doc.addComment("inside");
  addElement(firstFile, "extract", "dir");
  EXPECT_EQ(installerNode, &root[0]);
  EXPECT_EQ(firstFile, &root[1]);
  EXPECT_EQ(firstFile->children.size(), 202u);
  EXPECT_EQ(doc.lastAdded, &firstFile->children[201]);
  EXPECT_EQ(doc.lastAdded->value, "dir");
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

TEST_F(DocInstallerTest, QueryWalksTheFileElementsInOrder) {
  installer("A");
  doc.current = nullptr;
  doc.addComment("between");
  ElementNode* first = file("a.txt");
  doc.current = first;
  doc.addComment("note");
  addElement(first, "extract", "dir");
  file("b.txt");

  std::vector<const ElementNode*> files;
  for (const ElementNode& node : root) {
    if (node.row && node.row->code == Token::File) files.push_back(&node);
  }
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0], &root[2]);
  EXPECT_EQ(doc.find(Token::File), &root[2]);
  const char* pairs[][2] = {{"name", "a.txt"}, {"!--", "note"}, {"extract", "dir"}};
  size_t i = 0;
  for (const ElementNode& child : files[0]->children) {
    ASSERT_LT(i, 3u);
    EXPECT_EQ(child.name, pairs[i][0]);
    EXPECT_EQ(child.value, pairs[i][1]);
    ++i;
  }
  EXPECT_EQ(i, 3u);
  ASSERT_NE(Description::childValue(files[0], "extract"), nullptr);
  EXPECT_EQ(*Description::childValue(files[0], "extract"), "dir");
  ASSERT_NE(Description::childValue(files[1], "name"), nullptr);
  EXPECT_EQ(*Description::childValue(files[1], "name"), "b.txt");

  const ElementNode* installerNode = doc.find(Token::Installer);
  ASSERT_NE(Description::childValue(installerNode, "name"), nullptr);
  EXPECT_EQ(Description::childValue(doc.find(Token::InstallerName), "name"), nullptr);
  EXPECT_EQ(Description::childValue(installerNode, "Name"), nullptr);
}

TEST_F(DocInstallerTest, QueryOfOneBlockReadsNoneOfAnother) {
  file("a.txt");
  ElementNode* second = file("b.txt");
  addElement(second, "extract", "dir");
  EXPECT_EQ(Description::childValue(&root[0], "extract"), nullptr);
  ASSERT_NE(Description::childValue(&root[0], "name"), nullptr);
  EXPECT_EQ(*Description::childValue(&root[0], "name"), "a.txt");
  // The query leaves the interpreter's place as it was.
  doc.current = &root[0];
  doc.find(Token::FileExtract);
  EXPECT_EQ(doc.current, &root[0]);
}

}  // namespace
