#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/console/interpreter.h"
#include "builder/description/description.h"
#include "builder/description/text_form.h"
#include "common/file_operations.h"
#include "tests/support/builder/description_fixture.h"
#include "tests/support/builder/string_char_source.h"
#include "tests/support/reporter_reset.h"
#include "tests/support/scoped_folder.h"

namespace {

using testing_support::ScopedFolder;

class OpenSaveTest : public testing_support::DescriptionTest {
 protected:
  std::string textForm() {
    std::vector<std::string> pieces;
    writeText(doc, pieces);
    std::string text;
    for (const std::string& piece : pieces) text += piece;
    return text;
  }

  // Each typed text read by a console of its own, over the one description.
  void type(const std::string& typed) {
    testing_support::StringCharSource input(typed);
    Interpreter console(&input, session);
    console.run();
  }

  ConsoleSession session{doc, report};
};

// Pieces that end exactly at, just before and just after a block boundary, and
// pieces longer than a whole block, all reach the file and come back whole.
TEST_F(OpenSaveTest, SavedTextCrossesBlockBoundariesWhole) {
  const size_t opening = std::string("<file>\n").size();
  const size_t valueLine = 3;  // the quotes and the line end around a value
  const size_t lengths[] = {BufferSize - opening - valueLine - 1, BufferSize - opening - valueLine,
                            BufferSize - opening - valueLine + 1, BufferSize, 2 * BufferSize + 5};
  ScopedFolder folder;
  for (size_t length : lengths) {
    testing_support::resetDescription(doc);
    type("file name \"" + std::string(length, 'n') + "\" extract \"x\"\nfile name \"b\"\n");
    const std::string saved = textForm();
    const std::string path = folder.path("saved.txt");
    type("save \"" + path + "\"\n");
    EXPECT_FALSE(report.error);
    ASSERT_EQ(ScopedFolder::read(path), saved) << length;

    testing_support::resetDescription(doc);
    type("open \"" + path + "\"\n");
    EXPECT_EQ(textForm(), saved) << length;
  }
}

TEST_F(OpenSaveTest, OpenReadsFilesOfWholeBlocks) {
  ScopedFolder folder;
  const std::string start = "file name \"";
  const std::string finish = "\"\n";
  for (size_t size : {size_t{BufferSize}, size_t{BufferSize} + 1, size_t{2} * BufferSize}) {
    testing_support::resetDescription(doc);
    const size_t length = size - start.size() - finish.size();
    std::string path = folder.write("whole.txt", start + std::string(length, 'a') + finish);
    type("open \"" + path + "\"\n");
    const ElementNode* name = Description::findNode(doc.root, Token::FileName);
    ASSERT_NE(name, nullptr) << size;
    EXPECT_EQ(name->value.size(), length) << size;
  }
}

TEST_F(OpenSaveTest, CompressionIsSavedAndOpenedInTheInstaller) {
  ScopedFolder folder;
  type("installer name \"a.exe\" compression \"lzma\" interface color \"red\"\n");
  const std::string saved = textForm();
  EXPECT_EQ(saved,
            "<installer>\n<name>\n\"a.exe\"\n</name>\n<compression>\n\"lzma\"\n</compression>\n"
            "<interface>\n<color>\n\"red\"\n</color>\n</interface>\n</installer>\n");
  const std::string path = folder.path("saved.txt");
  type("save \"" + path + "\"\n");
  testing_support::resetDescription(doc);
  type("open \"" + path + "\"\n");
  EXPECT_EQ(textForm(), saved);
  // A second one replaces the first, as any element of at most one.
  type("installer compression \"none\"\n");
  const ElementNode* node = Description::findNode(doc.root, Token::Compression);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->value, "none");
}

}  // namespace
