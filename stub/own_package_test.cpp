#include "stub/own_package.h"

#include <gtest/gtest.h>
#include <string.h>

#include <memory>
#include <string>

#include "common/format/file_time.h"
#include "common/reporter.h"
#include "tests/support/built_package.h"
#include "tests/support/package_image.h"
#include "tests/support/reporter_reset.h"
#include "tests/support/scoped_folder.h"

namespace {

using testing_support::buildPackage;
using testing_support::BuiltPackage;
using testing_support::PackageImage;
using testing_support::PackedFile;

// What the stub holds after reading a package.
struct ReadBack {
  ReadBack(Reporter& report, const std::string& path) : package(report, path.c_str()) {}
  OwnPackage package;
  const PackageHeader& header = package.layout.header;
  const RecordList<SettingRecord>& settings = package.records.settings;
  const RecordList<FileEntry>& entries = package.records.entries;
  bool sound = false;
};

class FileOpsSelfTest : public testing_support::CleanReporterTest {
 protected:
  // Writes the package and reads its header, settings and entries back.
  std::unique_ptr<ReadBack> readBack(const std::string& bytes) {
    testing_support::resetReporter(report);
    path = folder.write("pkg.exe", bytes);
    auto got = std::make_unique<ReadBack>(report, path);
    EXPECT_NE(got->package.file, nullptr);
    got->package.readHeader();
    got->sound = got->package.readSettings() && got->package.readEntries();
    return got;
  }

  static std::string text(const char* field, size_t room) {
    return std::string(field, strnlen(field, room));
  }

  testing_support::ScopedFolder folder;
  std::string path;
};

TEST_F(FileOpsSelfTest, UnpackagedStubHoldsNothing) {
  auto got = readBack(std::string(4096, '\0'));
  EXPECT_EQ(got->header.dataOffset, 0u);
  EXPECT_EQ(got->header.settingsSize, 0u);
  EXPECT_EQ(got->header.entriesSize, 0u);
  EXPECT_TRUE(got->settings.empty());
  EXPECT_TRUE(got->entries.empty());
  EXPECT_TRUE(got->sound);
}

TEST_F(FileOpsSelfTest, RemaindersOfTheAreasAreIgnored) {
  const std::string colors = std::string(ColorRed) + "|" + ColorGreen;
  PackageImage image;
  image.set(ProgressKey, ProgressBar);
  image.set(ColorKey, colors);
  image.settingsPadding = 20;
  image.files = {{"a.txt", "one/", "abc"}, {"b.txt", "", "de"}};
  image.entriesPadding = FileEntrySize - 1;
  auto got = readBack(image.bytes());
  EXPECT_EQ(got->header.dataOffset, 64u);
  EXPECT_EQ(got->header.settingsSize, 2 * SettingRecordSize + 20);
  ASSERT_EQ(got->settings.count(), 2u);
  EXPECT_EQ(text(got->settings[1].value, SettingValueRoom), colors);
  ASSERT_EQ(got->entries.count(), 2u);
  EXPECT_EQ(text(got->entries[0].folder, PathRoom), "one/");
  EXPECT_EQ(text(got->entries[1].name, PathRoom), "b.txt");
  EXPECT_EQ(got->entries[1].size, 2u);
  EXPECT_TRUE(got->sound);
}

TEST_F(FileOpsSelfTest, WithoutSettingsTheEntriesStartAtTheDataOffset) {
  PackageImage image;
  image.files = {{"a.txt", "", "abc"}};
  auto got = readBack(image.bytes());
  EXPECT_TRUE(got->settings.empty());
  ASSERT_EQ(got->entries.count(), 1u);
  EXPECT_EQ(text(got->entries[0].name, PathRoom), "a.txt");
  EXPECT_TRUE(got->sound);
}

TEST_F(FileOpsSelfTest, LongAreasAreReadInBatchesInFileOrder) {
  const uint32_t recordCount = 2 * 5241 + 7;
  const uint32_t entryCount = 2 * 480 + 3;
  PackageImage image;
  for (uint32_t i = 0; i < recordCount; ++i) image.set("k" + std::to_string(i), "v");
  for (uint32_t i = 0; i < entryCount; ++i) {
    image.files.push_back({"f" + std::to_string(i), "", std::string(i % 3, 'x')});
  }
  auto got = readBack(image.bytes());
  ASSERT_EQ(got->settings.count(), recordCount);
  for (uint32_t i = 0; i < recordCount; ++i) {
    ASSERT_EQ(text(got->settings[i].key, SettingKeyRoom), "k" + std::to_string(i));
  }
  ASSERT_EQ(got->entries.count(), entryCount);
  for (uint32_t i = 0; i < entryCount; ++i) {
    ASSERT_EQ(text(got->entries[i].name, PathRoom), "f" + std::to_string(i));
    ASSERT_EQ(got->entries[i].size, i % 3);
  }
  EXPECT_TRUE(got->sound);
}

TEST_F(FileOpsSelfTest, HeaderPointingPastTheEndReadsNothing) {
  struct Case {
    uint32_t field;  // offset of the header field to spoil
    uint32_t value;
  };
  const Case cases[] = {
      {HeaderOffset + offsetof(PackageHeader, dataOffset), 0xFFFFFFF0u},
      {HeaderOffset + offsetof(PackageHeader, settingsSize), 0xFFFFFFF0u},
      {HeaderOffset + offsetof(PackageHeader, entriesSize), 0xFFFFFFF0u},
      {HeaderOffset + offsetof(PackageHeader, entriesSize), 545 * FileEntrySize},  // past the file
  };
  const BuiltPackage built = buildPackage({"", {{"progress", ProgressBar}}, {{"a.txt", "abc"}}});
  const uint32_t records = settingCount(built.header) + entryCount(built.header);
  for (const Case& c : cases) {
    std::string bytes = built.bytes;
    memcpy(&bytes[c.field], &c.value, sizeof c.value);
    auto got = readBack(bytes);
    EXPECT_FALSE(got->sound) << c.field;
    EXPECT_LT(got->settings.count() + got->entries.count(), records) << c.field;
    EXPECT_STREQ(report.message.c_str(), ("Error reading file " + path).c_str()) << c.field;
  }
}

TEST_F(FileOpsSelfTest, DataAreaMustBeWhole) {
  struct Case {
    const char* what;
    int cut;  // bytes taken off the end (negative: bytes appended)
    bool sound;
  };
  const Case cases[] = {
      {"whole", 0, true},
      {"signature after the contents", -100, true},
      {"last byte missing", 1, false},
      {"contents missing", 3, false},
  };
  const BuiltPackage built = buildPackage({"C:\\x\\", {}, {{"first.txt", "12"}, {"a.txt", "abc"}}});
  for (const Case& c : cases) {
    std::string bytes = built.bytes;
    if (c.cut > 0) bytes.resize(bytes.size() - c.cut);
    if (c.cut < 0) bytes.append(-c.cut, 's');
    auto got = readBack(bytes);
    EXPECT_EQ(got->entries.count(), 2u) << c.what;
    EXPECT_EQ(got->sound, c.sound) << c.what;
    if (!c.sound) {
      EXPECT_STREQ(report.message.c_str(), ("Error reading file " + path).c_str()) << c.what;
    }
  }
}

// Names the builder never writes, laid out by hand.
TEST_F(FileOpsSelfTest, NamesMustBeBare) {
  struct Case {
    const char* what;
    std::string name;
    std::string folder;
    bool sound;
  };
  const Case cases[] = {
      {"plain", "a.txt", "C:\\x\\", true},
      {"backslash", "..\\a.txt", "", false},
      {"slash", "../a.txt", "", false},
      {"drive", "c:a.txt", "", false},
      {"dot", ".", "", false},
      {"dot dot", "..", "", false},
      {"empty", "", "", false},
      {"name without NUL", std::string(PathRoom, 'n'), "", false},
      {"folder without NUL", "a.txt", std::string(PathRoom, 'f'), false},
      // Windows opens a device, or drops the end, for these names in any folder.
      {"device", "CON", "", false},
      {"device in lower case", "nul", "", false},
      {"device with extension", "Aux.txt", "", false},
      {"device, blank, extension", "prn .log", "", false},
      {"serial port", "COM1", "", false},
      {"printer port", "lpt9.tmp", "", false},
      {"console input", "CONIN$", "", false},
      {"console output", "conout$.txt", "", false},
      {"trailing dot", "a.txt.", "", false},
      {"trailing blank", "a.txt ", "", false},
      {"no port 0", "COM0", "", true},
      {"no port 10", "LPT10.txt", "", true},
      {"longer than a device", "CONSOLE.txt", "", true},
      {"device later in the name", "my.con", "", true},
  };
  for (const Case& c : cases) {
    PackageImage image;
    image.files = {{"first.txt", "", "12"}, {c.name, c.folder, "abc"}};
    auto got = readBack(image.bytes());
    // Entries are handed over as they pass: a refused one ends the list.
    EXPECT_EQ(got->entries.count(), c.sound ? 2u : 1u) << c.what;
    EXPECT_EQ(got->sound, c.sound) << c.what;
    if (!c.sound) {
      EXPECT_STREQ(report.message.c_str(), ("Error reading file " + path).c_str()) << c.what;
    }
  }
}

TEST_F(FileOpsSelfTest, NamesAndTimesWindowsCannotHoldMarkADamagedPackage) {
  struct Case {
    const char* what;
    std::string name;
    uint32_t codePage;
    int64_t modified;
    bool sound;
  };
  const Case cases[] = {
      {"UTF-8 name", "caf\xC3\xA9.txt", 65001, 0, true},
      {"cut UTF-8 sequence", "caf\xC3.txt", 65001, 0, false},
      {"overlong UTF-8", "\xC0\xAF.txt", 65001, 0, false},
      {"code page the system lacks", "a.txt", 65002, 0, false},
      {"second second of 1601", "a.txt", 0, EarliestFileTime + 1, true},
      {"file time 0", "a.txt", 0, EarliestFileTime, false},
      {"before 1601", "a.txt", 0, EarliestFileTime - 1, false},
      {"last second of 30827", "a.txt", 0, LatestFileTime, true},
      {"past 30827", "a.txt", 0, LatestFileTime + 1, false},
      {"overflowing the conversion", "a.txt", 0, INT64_MAX, false},
      {"most negative", "a.txt", 0, INT64_MIN, false},
  };
  for (const Case& c : cases) {
    PackageImage image;
    PackedFile file{c.name, "", "abc"};
    file.modified = c.modified;
    image.files = {{"first.txt", "", "12"}, file};
    if (c.codePage != 0) image.set(CodePageKey, std::to_string(c.codePage));
    auto got = readBack(image.bytes());
    EXPECT_EQ(got->sound, c.sound) << c.what;
    if (!c.sound) {
      EXPECT_STREQ(report.message.c_str(), ("Package damaged  " + path).c_str()) << c.what;
    }
  }
}

TEST_F(FileOpsSelfTest, MissingPackageOpensNothing) {
  std::string missing = folder.path("gone.exe");
  OwnPackage package(report, missing.c_str());
  EXPECT_EQ(package.file, nullptr);
  EXPECT_STREQ(report.message.c_str(), ("No such file or directory " + missing).c_str());
}

TEST_F(FileOpsSelfTest, OwnProgramOpensWithItsPath) {
  OwnPackage own(report);
  EXPECT_NE(own.file, nullptr);
  EXPECT_FALSE(own.fileName.empty());
  EXPECT_FALSE(report.error);
}

}  // namespace
