#include "common/file_operations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/reporter.h"
#include "tests/support/reporter_reset.h"
#include "tests/support/scoped_folder.h"

namespace {

using testing_support::ScopedFolder;
using testing_support::separator;

class FileOperationsTest : public testing_support::CleanReporterTest {
 protected:
  ScopedFolder folder;
};

TEST_F(FileOperationsTest, OpenReadMissingFileRecordsAndOpensNothing) {
  std::string missing = folder.path("missing.txt");
  FileOperations ops(report);
  ops.openRead(missing.c_str());
  EXPECT_EQ(ops.file, nullptr);
  EXPECT_STREQ(report.message.c_str(), ("No such file or directory " + missing).c_str());

  // While that message is pending, an existing file is named but not opened.
  std::string present = folder.write("present.txt", "abc");
  FileOperations again(report);
  again.openRead(present.c_str());
  EXPECT_EQ(again.file, nullptr);
  EXPECT_STREQ(again.fileName.c_str(), present.c_str());
  EXPECT_STREQ(report.message.c_str(), ("No such file or directory " + missing).c_str());
}

TEST_F(FileOperationsTest, ReadBlockClosesOnTheCallAfterTheEnd) {
  struct Case {
    size_t size;
    std::vector<uint32_t> returns;  // successive readIntoBuffer results
    bool openAfter;                 // file still open after the last call
  };
  const Case cases[] = {
      {100, {100, 0}, false},
      {BufferSize, {BufferSize, 0}, true},
      {BufferSize, {BufferSize, 0, 0}, false},
      {0, {0, 0}, false},
  };
  for (const Case& c : cases) {
    std::string path = folder.write("data.bin", std::string(c.size, 'x'));
    FileOperations ops(report);
    ops.openRead(path.c_str());
    ASSERT_NE(ops.file, nullptr);
    for (uint32_t expected : c.returns) EXPECT_EQ(ops.readIntoBuffer(), expected) << c.size;
    EXPECT_EQ(ops.file != nullptr, c.openAfter) << c.size;
    EXPECT_FALSE(report.error);
    ops.close();
  }
}

TEST_F(FileOperationsTest, ReadBlockTakesAtMostTheAskedCount) {
  std::string path = folder.write("data.bin", "0123456789");
  FileOperations ops(report);
  ops.openRead(path.c_str());
  EXPECT_EQ(ops.readIntoBuffer(4), 4u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(ops.buffer), 4), "0123");
  EXPECT_EQ(ops.readIntoBuffer(100), 6u);
  ops.close();
}

TEST_F(FileOperationsTest, MakeFolderCreatesOnlyTheLastLevel) {
  FileOperations ops(report);
  EXPECT_TRUE(ops.makeFolder("setup.exe"));
  EXPECT_FALSE(report.error);

  std::string sep(1, separator());
  std::string deep = folder.path("a" + sep + "b" + sep + "x.exe");
  EXPECT_FALSE(ops.makeFolder(deep.c_str()));
  EXPECT_STREQ(report.message.c_str(), ("Not create directory " + deep).c_str());
  testing_support::resetReporter(report);

  std::string shallow = folder.path("a" + sep + "x.exe");
  EXPECT_TRUE(ops.makeFolder(shallow.c_str()));
  EXPECT_TRUE(ops.makeFolder(deep.c_str()));
  EXPECT_TRUE(ops.makeFolder(deep.c_str()));  // exists already
  EXPECT_FALSE(report.error);
}

TEST_F(FileOperationsTest, CreateWriteAndWriteBlock) {
  std::string sep(1, separator());
  std::string path = folder.path("out" + sep + "pkg.exe");
  FileOperations ops(report);
  ops.allocBuffer();
  ops.createWrite(path.c_str());
  ASSERT_NE(ops.file, nullptr);
  ops.appendToBuffer("hello", 5);
  ops.appendToBuffer("!", 1);
  ops.writeBuffer(ops.length);
  ops.close();
  EXPECT_FALSE(report.error);
  EXPECT_EQ(ScopedFolder::read(path), "hello!");
}

TEST_F(FileOperationsTest, AppendBlockRefusesWhatDoesNotFit) {
  FileOperations ops(report);
  ops.appendToBuffer("x", 1);  // no buffer yet
  EXPECT_EQ(ops.length, 0u);
  ops.allocBuffer();
  std::vector<char> full(BufferSize, 'y');
  ops.appendToBuffer(full.data(), BufferSize);
  ops.appendToBuffer("x", 1);
  EXPECT_EQ(ops.length, BufferSize);
}

TEST_F(FileOperationsTest, FailedWriteNamesTheFile) {
  std::string path = folder.write("pkg.exe", "");
  FileOperations ops(report);
  ops.allocBuffer();
  ops.createWrite(path.c_str());
  ASSERT_NE(ops.file, nullptr);
  fclose(ops.file);
  ops.file = fopen(path.c_str(), "rb");  // a stream that refuses writes
  ops.appendToBuffer("data", 4);
  ops.writeBuffer(4);
  EXPECT_STREQ(report.message.c_str(), ("Error wtite in file: " + path).c_str());
  ops.close();
}

TEST_F(FileOperationsTest, CreateWriteInMissingParentFails) {
  std::string sep(1, separator());
  std::string path = folder.path("no" + sep + "such" + sep + "pkg.exe");
  FileOperations ops(report);
  ops.createWrite(path.c_str());
  EXPECT_EQ(ops.file, nullptr);
  EXPECT_STREQ(report.message.c_str(), ("Not create directory " + path).c_str());
}

}  // namespace
