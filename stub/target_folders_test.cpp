/*
 * Checks how entry folders are moved and how places are resolved, including the message each
 * refusal leaves. The moving tests build a RecordList through entryIn and compare folders after
 * moveEntries. The place tests run on the PlaceFolders fixture, which puts known values into the
 * process environment through setVariable before each test and the earlier ones back after it.
 */
#include "stub/target_folders.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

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
  // The prefix is 7 bytes long, so "C:\App\bin\" keeps "bin\" behind the new folder. "C:\Ap\"
  // differs from it at index 5 and stays.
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
  // An empty prefix compares zero bytes, which matches every folder, and nothing is cut off before
  // the join.
  ASSERT_TRUE(moveEntries(report, entries, "", "D:\\Tools\\"));
  EXPECT_STREQ(entries[0].folder, "D:\\Tools\\");
  EXPECT_STREQ(entries[1].folder, "D:\\Tools\\sub\\");
}

TEST(TargetFolders, AFolderThatNoLongerFitsIsRefused) {
  Reporter report;
  std::string deep(200, 'd');
  RecordList<FileEntry> entries;
  entries.append(entryIn(("C:\\App\\" + deep + "\\").c_str()));
  // The new folder has 3 + 60 + 1 = 64 characters and the kept part 201, so the join would need
  // 265 plus the terminator, while the old folder took 208.
  std::string given = "D:\\" + std::string(60, 'g') + "\\";
  EXPECT_FALSE(moveEntries(report, entries, "C:\\App\\", given.c_str()));
  // The message names just the part after the old prefix, as that is what joinFolder gets as its
  // second text.
  EXPECT_EQ(report.message.c_str(), std::string(msg::PathTooLong) + " " + deep + "\\");
  EXPECT_STREQ(entries[0].folder, ("C:\\App\\" + deep + "\\").c_str());
}

TEST(TargetFolders, WithEveryFileToMoveOneOutsideIsRefused) {
  Reporter report;
  RecordList<FileEntry> entries;
  entries.append(entryIn("C:\\App\\"));
  entries.append(entryIn("C:\\Other\\"));
  // The last argument turns an entry outside the folder from one that is skipped into a refusal.
  EXPECT_FALSE(moveEntries(report, entries, "C:\\App\\", "T:\\sfx\\", true));
  EXPECT_EQ(report.message.c_str(), std::string(msg::PackageDamaged) + " C:\\Other\\");
}

// Sets `name` for the process, its value empty as good as unset for the
// stub; putenv keeps the text, so each lives as long as the test binary.
void setVariable(const std::string& name, const std::string& value) {
  // A deque does not relocate its elements on push_back, so the pointers handed to putenv stay
  // valid; a vector could move the strings as it grows. The deque is never deleted, so the
  // environment can refer to it until the process ends.
  static std::deque<std::string>* kept = new std::deque<std::string>;
  kept->push_back(name + "=" + value);
  putenv(&kept->back()[0]);
}

class PlaceFolders : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"APPDATA", "ProgramFiles", "ProgramW6432"}) {
      const char* value = getenv(name);
      // The value is copied before the variables change. One that was unset is saved as empty and
      // comes back as empty.
      saved_.push_back({name, value ? value : ""});
    }
    setVariable("APPDATA", "C:\\Users\\Ann\\AppData\\Roaming");
    setVariable("ProgramFiles", "C:\\Program Files (x86)");
    setVariable("ProgramW6432", "");
    setVariable("SFX_UNSET", "");
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) setVariable(name, value);
  }

 private:
  std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(PlaceFolders, APlaceGivesWayToItsFolder) {
  struct Case {
    const char* folder;
    const char* resolved;
  };
  const Case cases[] = {
      {"%APPDATA%\\App\\", "C:\\Users\\Ann\\AppData\\Roaming\\App\\"},
      {"%APPDATA%", "C:\\Users\\Ann\\AppData\\Roaming"},
      {"%ProgramW6432%\\App\\", "C:\\Program Files (x86)\\App\\"},  // 32-bit Windows
      {"C:\\100%\\", "C:\\100%\\"},                                 // no place: as it is
      {"", ""},
      {"App\\%APPDATA%\\", "App\\%APPDATA%\\"},  // only at the start
  };
  for (const Case& c : cases) {
    Reporter report;
    char out[PathRoom];
    EXPECT_TRUE(resolvePlace(report, c.folder, 0, out)) << c.folder;
    EXPECT_STREQ(out, c.resolved);
  }
  // With a value of its own the variable is used directly, without the fallback to ProgramFiles.
  setVariable("ProgramW6432", "C:\\Program Files");
  Reporter report;
  char out[PathRoom];
  EXPECT_TRUE(resolvePlace(report, "%ProgramW6432%\\App\\", 0, out));
  EXPECT_STREQ(out, "C:\\Program Files\\App\\");
}

TEST_F(PlaceFolders, APlaceWithoutAFolderIsRefused) {
  // Emptied so that the fallback from ProgramW6432 finds no folder either.
  setVariable("ProgramFiles", "");
  // The text itself stays below PathRoom, at PathRoom - 9 characters. Resolved, the 28 characters
  // of the APPDATA value join a rest of PathRoom - 18, which is 10 too many even before the
  // terminator.
  std::string deep = "%APPDATA%\\" + std::string(PathRoom - 20, 'd') + "\\";
  struct Case {
    std::string folder;
    std::string message;
  };
  const Case cases[] = {
      {"%SFX_UNSET%\\App\\", std::string(msg::NoPlaceFolder) + " %SFX_UNSET%\\App\\"},
      {"%ProgramW6432%\\App\\", std::string(msg::NoPlaceFolder) + " %ProgramW6432%\\App\\"},
      {"%APPDATA\\App\\", std::string(msg::NoPlaceFolder) + " %APPDATA\\App\\"},  // no end
      {deep, std::string(msg::PathTooLong) + " " + deep.substr(9)},
  };
  for (const Case& c : cases) {
    Reporter report;
    // A known text in the buffer shows that a refusal writes nothing to out.
    char out[PathRoom] = "untouched";
    EXPECT_FALSE(resolvePlace(report, c.folder.c_str(), 0, out)) << c.folder;
    EXPECT_EQ(report.message.c_str(), c.message);
    EXPECT_STREQ(out, "untouched");
  }
}

}  // namespace
