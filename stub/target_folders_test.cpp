#include "stub/target_folders.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "common/messages.h"
#include "common/reporter.h"

namespace {

FileEntry entryIn(const char* folder) {
  FileEntry entry = {};
  strcpy(entry.name, "a.txt");
  strcpy(entry.folder, folder);
  return entry;
}

TEST(TargetFolders, TheInstallersFolderGivesWayToTheOneGiven) {
  Reporter report;
  struct Case {
    const char* folder;
    const char* moved;
  };
  const Case cases[] = {
      {"C:\\App\\", "D:\\Tools\\"},   {"C:\\App\\bin\\", "D:\\Tools\\bin\\"},
      {"c:\\app\\", "c:\\app\\"},  // byte for byte: another folder
      {"C:\\Other\\", "C:\\Other\\"}, {"C:\\Ap\\", "C:\\Ap\\"},
  };
  RecordList<FileEntry> entries;
  for (const Case& c : cases) entries.append(entryIn(c.folder));
  ASSERT_TRUE(moveEntries(report, entries, "C:\\App\\", "D:\\Tools\\"));
  for (uint32_t i = 0; i < entries.count(); ++i) {
    EXPECT_STREQ(entries[i].folder, cases[i].moved) << cases[i].folder;
    EXPECT_STREQ(entries[i].name, "a.txt");
  }
}

TEST(TargetFolders, AnEmptyInstallersFolderHoldsEveryFile) {
  Reporter report;
  RecordList<FileEntry> entries;
  entries.append(entryIn(""));
  entries.append(entryIn("sub\\"));
  ASSERT_TRUE(moveEntries(report, entries, "", "D:\\Tools\\"));
  EXPECT_STREQ(entries[0].folder, "D:\\Tools\\");
  EXPECT_STREQ(entries[1].folder, "D:\\Tools\\sub\\");
}

TEST(TargetFolders, AFolderThatNoLongerFitsIsRefused) {
  Reporter report;
  std::string deep(200, 'd');
  RecordList<FileEntry> entries;
  entries.append(entryIn(("C:\\App\\" + deep + "\\").c_str()));
  std::string given = "D:\\" + std::string(60, 'g') + "\\";
  EXPECT_FALSE(moveEntries(report, entries, "C:\\App\\", given.c_str()));
  EXPECT_EQ(report.message.c_str(), std::string(msg::PathTooLong) + " " + deep + "\\");
  EXPECT_STREQ(entries[0].folder, ("C:\\App\\" + deep + "\\").c_str());
}

}  // namespace
