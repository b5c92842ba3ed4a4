#include "builder/package/package_builder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/format/package_check.h"
#include "common/reporter.h"
#include "platform/code_page.h"
#include "platform/embedded_stub.h"
#include "tests/support/builder/description_fixture.h"
#include "tests/support/builder/pe_bytes.h"
#include "tests/support/reporter_reset.h"
#include "tests/support/scoped_folder.h"

namespace {

using testing_support::addElement;
using testing_support::ScopedFolder;
using testing_support::separator;

class PackageBuilderTest : public testing_support::DescriptionTest {
 protected:
  // "installer" with its "name" and, when given, its "extract".
  ElementNode* installer(const std::string& name, const char* extract = nullptr) {
    addElement(nullptr, "installer");
    ElementNode* block = doc.findBlock(Token::InstallerName);
    addElement(block, "name", name.c_str());
    if (extract) addElement(block, "extract", extract);
    return block;
  }

  void interfaceValue(const char* word, const std::string& value) {
    ElementNode* block = doc.findBlock(Token::Interface);
    addElement(block, "interface");
    addElement(doc.findBlock(Token::Progress), word, value.c_str());
  }

  // Adds one more "file" element per call, so the same source can be listed twice. Without
  // `extract` the child is left out and the entry falls back to the installer's folder.
  void file(const std::string& name, const char* extract = nullptr) {
    ElementNode* node = addElement(nullptr, "file");
    addElement(node, "name", name.c_str());
    if (extract) addElement(node, "extract", extract);
  }

  std::string sep = std::string(1, separator());
  ScopedFolder folder;
};

// Keeps the order of the entries. The names are full source paths here, since the bare name
// appears only in the written package.
std::vector<std::string> namesOf(const std::vector<FileEntry>& entries) {
  std::vector<std::string> names;
  for (const FileEntry& e : entries) names.push_back(e.name);
  return names;
}

TEST_F(PackageBuilderTest, SettingsKeepOrderAndSkipLongValuesAndOtherChildren) {
  installer("pkg.exe");
  interfaceValue("color", std::string(19, 'g'));
  interfaceValue("progress", std::string(20, 'p'));
  ElementNode* block = doc.findBlock(Token::Progress);
  doc.current = block;
  doc.addComment("note");

  PackageBuilder builder(doc, report);
  builder.collectSettings();
  ASSERT_EQ(builder.settings.size(), 1u);
  EXPECT_STREQ(builder.settings[0].key, ColorKey);
  EXPECT_EQ(std::string(builder.settings[0].value), std::string(19, 'g'));
  EXPECT_EQ(std::string(builder.settings[0].key, SettingKeyRoom),
            std::string(ColorKey) + std::string(SettingKeyRoom - strlen(ColorKey), '\0'));
  EXPECT_FALSE(report.error);
}

TEST_F(PackageBuilderTest, EntriesTakeTheirFolderOrTheInstallers) {
  std::string a = folder.write("a.txt", "aaa");
  std::string b = folder.write("b.dat", "");
  installer("pkg.exe", "C:\\Default\\");
  file(a);
  file(b, "C:\\Own\\");
  file(a);

  PackageBuilder builder(doc, report);
  builder.collectEntries();
  EXPECT_FALSE(report.error) << report.message.c_str();
  ASSERT_EQ(builder.entries.size(), 3u);
  EXPECT_EQ(namesOf(builder.entries), (std::vector<std::string>{a, b, a}));
  EXPECT_STREQ(builder.entries[0].folder, "C:\\Default\\");
  EXPECT_STREQ(builder.entries[1].folder, "C:\\Own\\");
  EXPECT_EQ(builder.entries[0].size, 3u);
  EXPECT_EQ(builder.entries[1].size, 0u);
  EXPECT_EQ(builder.entries[0].attributes & 0x10u, 0u);
  EXPECT_NE(builder.entries[0].modified, 0);
  EXPECT_EQ(builder.entries[0].reserved1 | builder.entries[0].reserved2, 0u);
  EXPECT_EQ(builder.entry.name[0] | builder.entry.folder[0], 0);
  EXPECT_EQ(builder.entry.size, 0u);
}

TEST_F(PackageBuilderTest, WildcardListsFilesOfOneFolderOnly) {
  folder.write("a.txt", "a");
  folder.write("b.txt", "bb");
  std::filesystem::create_directory(folder.path("x.txt"));
  folder.write("x.txt" + sep + "inner.txt", "inner");
  installer("pkg.exe");
  file(folder.path("*.txt"), "C:\\Target\\");

  PackageBuilder builder(doc, report);
  builder.collectEntries();
  EXPECT_FALSE(report.error) << report.message.c_str();
  std::vector<std::string> names = namesOf(builder.entries);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{folder.path("a.txt"), folder.path("b.txt")}));
  for (const FileEntry& e : builder.entries) EXPECT_STREQ(e.folder, "C:\\Target\\");
}

TEST_F(PackageBuilderTest, CollectionRefusalsNameTheirSubject) {
  std::filesystem::create_directory(folder.path("only.dir"));
  std::string longPath = folder.path(std::string(300, 'n') + ".txt");
  std::string fitting = folder.path("");
  fitting += std::string(PathRoom - 1 - fitting.size() - 4, 'f') + ".txt";
  std::string huge = folder.path("huge.bin");
  std::ofstream(huge, std::ios::binary).close();
  std::filesystem::resize_file(huge, uint64_t{1} << 32);
  std::string fits = folder.path("fits.bin");
  std::ofstream(fits, std::ios::binary).close();
  std::filesystem::resize_file(fits, (uint64_t{1} << 32) - 1);
  std::string present = folder.write("present.txt", "x");
  std::string longFolder(PathRoom, 'd');
  std::string fullFolder = std::string(200, 'd') + "\\" + std::string(PathRoom - 203, 'e') + "\\";

  struct Case {
    std::string source;
    std::string extract;
    std::string message;  // "" for none
    size_t entries;
  };
  const Case cases[] = {
      {folder.path("missing.txt"), "", "No such file or directory " + folder.path("missing.txt"),
       1},
      {folder.path("*.none"), "", "File not found  " + folder.path("*.none"), 0},
      {folder.path("*.dir"), "", "Directory empty  " + folder.path("*.dir"), 0},
      {longPath, "", "Path too long  " + longPath, 0},
      {folder.path(std::string(300, 'w') + "*.txt"), "",
       "Path too long  " + folder.path(std::string(300, 'w') + "*.txt"), 0},
      {fitting, "", "No such file or directory " + fitting, 1},
      {present, longFolder, "Path too long  " + longFolder, 0},
      {present, fullFolder, "", 1},
      // Joined with the name, a level of more than 255 characters.
      {present, std::string(PathRoom - 1, 'd'), "Error with file " + present, 0},
      {huge, "", "File too large  " + huge, 0},
      // A folder packs its tree, and an empty one is found empty as a pattern is.
      {folder.path("only.dir"), "", "File not found  " + folder.path("only.dir"), 0},
      {fits, "", "", 1},
  };
  for (const Case& c : cases) {
    testing_support::resetDescription(doc);
    testing_support::resetReporter(report);
    installer("pkg.exe");
    if (c.extract.empty()) {
      file(c.source);
    } else {
      file(c.source, c.extract.c_str());
    }
    PackageBuilder builder(doc, report);
    builder.collectEntries();
    EXPECT_EQ(builder.entries.size(), c.entries) << c.source;
    EXPECT_EQ(report.error, !c.message.empty()) << c.source;
    if (!c.message.empty()) {
      EXPECT_EQ(report.message.c_str(), c.message) << c.source;
    }
  }
  EXPECT_EQ(PackageBuilder(doc, report).entries.size(), 0u);
}

TEST_F(PackageBuilderTest, LongMatchPathIsRefusedAndCollectingGoesOn) {
  std::string deep = folder.path(std::string(120, 'a'));
  std::filesystem::create_directory(deep);
  std::string name = std::string(PathRoom - deep.size(), 'b') + ".txt";
  std::ofstream(deep + sep + name).close();
  std::string present = folder.write("present.txt", "x");
  installer("pkg.exe");
  file(deep + sep + "*.txt");
  file(present);

  PackageBuilder builder(doc, report);
  builder.collectEntries();
  EXPECT_EQ(report.message.c_str(), "Path too long  " + deep + sep + name);
  EXPECT_EQ(namesOf(builder.entries), std::vector<std::string>{present});
}

TEST_F(PackageBuilderTest, LaterCollectionFailureReplacesTheEarlierAndBuildWritesNothing) {
  std::string output = folder.path("pkg.exe");
  installer(output);
  file(folder.path("first.txt"));
  file(folder.path("second.txt"));

  const ElementNode* place = doc.current;
  PackageBuilder builder(doc, report);
  EXPECT_FALSE(builder.build());
  EXPECT_EQ(report.message.c_str(), "No such file or directory " + folder.path("second.txt"));
  EXPECT_FALSE(std::filesystem::exists(output));
  EXPECT_EQ(doc.current, place);  // the builder only reads the description
}

TEST_F(PackageBuilderTest, NoInstallerMeansNoEntries) {
  file(folder.write("a.txt", "a"));
  PackageBuilder builder(doc, report);
  builder.collectEntries();
  EXPECT_TRUE(builder.entries.empty());
  EXPECT_FALSE(report.error);
}

TEST_F(PackageBuilderTest, FreeSpaceIsAskedWhereThePackageGoes) {
  PackageBuilder builder(doc, report);
  struct Case {
    std::string output;
    bool known;
  };
  const Case cases[] = {
      {folder.path("pkg.exe"), true},
      {folder.path("new" + sep + "deeper" + sep + "pkg.exe"), true},  // not made yet
      {"pkg.exe", true},
  };
  for (const Case& c : cases) {
    testing_support::resetReporter(report);
    builder.outputName = c.output;
    EXPECT_EQ(builder.checkDiskSpace(), c.known) << c.output << report.message.c_str();
    EXPECT_FALSE(report.error) << c.output;
  }
}

// A package file holding `stubSize` bytes, opened for update as build does.
class PackageFileTest : public PackageBuilderTest {
 protected:
  void open(size_t stubSize) {
    path = folder.write("pkg.exe", std::string(stubSize, 'S'));
    package.file = fopen(path.c_str(), "r+b");
    package.fileName.assign(path.c_str());
    package.allocBuffer();
    builder.outputName = path;
  }
  void TearDown() override {
    package.close();
    PackageBuilderTest::TearDown();
  }

  std::string path;
  FileOperations package{report};
  PackageBuilder builder{doc, report};
};

TEST_F(PackageFileTest, DataAreaHoldsHeaderRecordsAndBareNames) {
  open(64);
  SettingRecord record = {};
  for (uint32_t i = 0; i < 5243; ++i) {
    snprintf(record.value, sizeof record.value, "%u", i);
    builder.settings.push_back(record);
  }
  FileEntry e = {};
  for (uint32_t i = 0; i < 482; ++i) {
    snprintf(e.name, sizeof e.name, "%s%sf%u.txt", folder.path("src").c_str(), sep.c_str(), i);
    e.size = i;
    builder.entries.push_back(e);
  }
  ASSERT_TRUE(builder.computeHeader(package));
  EXPECT_EQ(builder.header.dataOffset, 64u);
  EXPECT_EQ(builder.header.settingsSize, 5243u * SettingRecordSize);
  EXPECT_EQ(builder.header.entriesSize, 482u * FileEntrySize);
  ASSERT_TRUE(builder.writeDataArea(package));
  package.close();

  std::string bytes = ScopedFolder::read(path);
  ASSERT_EQ(bytes.size(), 64u + 5243 * SettingRecordSize + 482 * FileEntrySize);
  PackageHeader header;
  decodeHeader(reinterpret_cast<const uint8_t*>(bytes.data()) + HeaderOffset, &header);
  EXPECT_EQ(header.dataOffset, 64u);
  // Around the header the stub's bytes stay as they were.
  const size_t headerEnd = HeaderOffset + HeaderSize;
  EXPECT_EQ(bytes.substr(0, HeaderOffset), std::string(HeaderOffset, 'S'));
  EXPECT_EQ(bytes.substr(headerEnd, 64 - headerEnd), std::string(64 - headerEnd, 'S'));
  for (uint32_t i : {0u, 5241u, 5242u}) {
    EXPECT_STREQ(bytes.data() + header.dataOffset + settingValueOffset(i),
                 std::to_string(i).c_str());
  }
  const char* entriesStart = bytes.data() + entriesOffset(header);
  for (uint32_t i : {0u, 480u, 481u}) {
    FileEntry read;
    decodeEntry(reinterpret_cast<const uint8_t*>(entriesStart) + FileEntrySize * i, &read);
    EXPECT_EQ(std::string(read.name), "f" + std::to_string(i) + ".txt");
    EXPECT_EQ(read.size, i);
    EXPECT_EQ(std::string(read.name, PathRoom).find_first_not_of('\0', strlen(read.name)),
              std::string::npos);
  }
  EXPECT_EQ(namesOf(builder.entries)[0], folder.path("src") + sep + "f0.txt");
}

TEST_F(PackageFileTest, WithoutFileElementsThePackageEndsAfterTheSettings) {
  installer("pkg.exe");
  interfaceValue("progress", ProgressBar);
  open(64);
  builder.collectSettings();
  builder.collectEntries();
  EXPECT_TRUE(builder.entries.empty());
  ASSERT_TRUE(builder.computeHeader(package));
  ASSERT_TRUE(builder.writeDataArea(package));
  ASSERT_TRUE(builder.writeContents(package));
  package.close();
  std::string bytes = ScopedFolder::read(path);
  ASSERT_EQ(bytes.size(), 64u + SettingRecordSize);
  PackageHeader header;
  decodeHeader(reinterpret_cast<const uint8_t*>(bytes.data()) + HeaderOffset, &header);
  EXPECT_EQ(header.settingsSize, SettingRecordSize);
  EXPECT_EQ(header.entriesSize, 0u);
  EXPECT_STREQ(bytes.data() + 64, ProgressKey);
  EXPECT_FALSE(report.error);
}

TEST_F(PackageFileTest, ContentsAreExactlyTheCollectedSizes) {
  const uint32_t large = (9 << 20) + 1;  // copied inside the kernel where it can be
  struct Case {
    std::string bytes;
    uint32_t collected;
    bool done;
  };
  const Case cases[] = {
      {"hello", 5, true},
      {"", 0, true},
      {std::string(BufferSize + 3, 'z'), BufferSize + 3, true},
      {std::string(large, 'k'), large, true},
      {"hello", 6, false},  // shrank since collecting
      {"hello", 4, false},  // grew since collecting
      {std::string(BufferSize, 'z'), BufferSize - 1, false},
      {std::string(large, 'k'), large + 4096, false},  // its view would reach past the end
      {std::string(large, 'k'), large - 1, false},
      {"", large, false},  // the kernel copies nothing: the block loop tells
  };
  for (bool inKernel : {true, false}) {
    for (const Case& c : cases) {
      testing_support::resetReporter(report);
      open(0);
      builder.inKernel = inKernel;
      builder.sums = PackageSums(0, UINT64_MAX);  // the contents alone: no check field among them
      std::string source = folder.write("source.bin", c.bytes);
      FileEntry e = {};
      snprintf(e.name, sizeof e.name, "%s", source.c_str());
      e.size = c.collected;
      builder.entries = {e, e};
      ASSERT_TRUE(builder.computeHeader(package));
      testing::internal::CaptureStdout();
      bool done = builder.writeContents(package);
      std::string printed = testing::internal::GetCapturedStdout();
      package.close();
      EXPECT_EQ(done, c.done) << c.collected << (inKernel ? " in the kernel" : "");
      EXPECT_FALSE(report.error);
      if (c.done) {
        EXPECT_EQ(printed, "");
        std::string got = ScopedFolder::read(path);
        std::string contents =
            got.size() >= builder.header.entriesSize ? got.substr(builder.header.entriesSize) : "";
        EXPECT_TRUE(contents == c.bytes + c.bytes) << c.collected;
        // Hashed in order, whichever thread took which block.
        PackageSums whole(0, UINT64_MAX);
        whole.add(contents.data(), contents.size());
        EXPECT_EQ(builder.sums.hash.digest(), whole.hash.digest()) << c.collected;
        EXPECT_EQ(builder.sums.pe.value(0), whole.pe.value(0)) << c.collected;
      } else {
        EXPECT_EQ(printed, "Error reading file " + source + "\n");
      }
    }
  }
}

TEST_F(PackageFileTest, CompressedContentsAreExactlyTheCollectedSizes) {
  struct Case {
    std::string bytes;
    uint32_t collected;
    bool done;
  };
  const std::string text(300000, 't');
  const Case cases[] = {
      {"hello", 5, true},    {"", 0, true},
      {text, 300000, true},  {"hello", 6, false},  // shrank since collecting
      {"hello", 4, false},                         // grew since collecting
      {text, 299999, false},
  };
  for (const Case& c : cases) {
    testing_support::resetReporter(report);
    open(0);
    builder.compression = compressionRow(CompressionLzma2);
    builder.sums = PackageSums(0, UINT64_MAX);
    std::string source = folder.write("source.bin", c.bytes);
    FileEntry e = {};
    snprintf(e.name, sizeof e.name, "%s", source.c_str());
    e.size = c.collected;
    builder.entries = {e, e};
    ASSERT_TRUE(builder.computeHeader(package));
    testing::internal::CaptureStdout();
    bool done = builder.writeCompressedContents(package);
    std::string printed = testing::internal::GetCapturedStdout();
    package.close();
    EXPECT_EQ(done, c.done) << c.collected;
    EXPECT_FALSE(report.error);
    if (!c.done) {
      EXPECT_EQ(printed, "Error reading file " + source + "\n");
      continue;
    }
    EXPECT_EQ(printed, "");
    std::string got = ScopedFolder::read(path);
    std::string contents = got.substr(builder.header.entriesSize);
    BlockTableHeader table;
    ASSERT_GE(contents.size(), BlockTableHeaderSize);
    decodeBlockTableHeader(reinterpret_cast<const uint8_t*>(contents.data()), &table);
    EXPECT_EQ(table.blockCount, c.bytes.empty() ? 0u : 1u) << c.collected;
    // The table and the blocks hashed in order, though the table was written last.
    PackageSums whole(0, UINT64_MAX);
    whole.add(contents.data(), contents.size());
    EXPECT_EQ(builder.sums.hash.digest(), whole.hash.digest()) << c.collected;
    EXPECT_EQ(builder.sums.pe.value(0), whole.pe.value(0)) << c.collected;
    EXPECT_EQ(builder.sums.end, contents.size());
  }
}

// A progress line's files keep pace with its bytes: a file read into a block
// that still waits for its packing is not done.
TEST_F(PackageFileTest, CompressedBuildCountsAFileOnceItsBytesAreWritten) {
  struct Recorder : ProgressObserver {
    void start(uint64_t, uint32_t) override {}
    void moved(uint64_t n) override { bytes += n; }
    void fileDone() override { ends.push_back(bytes); }
    void packed(uint64_t) override {}
    void clear() override {}
    void finish() override {}
    uint64_t bytes = 0;
    std::vector<uint64_t> ends;  // the bytes moved as each file was counted
  } recorder;
  open(0);
  builder.compression = compressionRow(CompressionLzma2);
  builder.sums = PackageSums(0, UINT64_MAX);
  builder.progress = &recorder;
  const uint32_t sizes[] = {70000, 0, 5, 300000};
  builder.entries.clear();
  for (uint32_t size : sizes) {
    std::string name = "s" + std::to_string(size) + ".bin";
    FileEntry e = {};
    snprintf(e.name, sizeof e.name, "%s", folder.write(name, std::string(size, 'x')).c_str());
    e.size = size;
    builder.entries.push_back(e);
  }
  ASSERT_TRUE(builder.computeHeader(package));
  ASSERT_TRUE(builder.writeCompressedContents(package));
  package.close();
  ASSERT_EQ(recorder.ends.size(), 4u);
  uint64_t ended = 0;
  for (size_t i = 0; i < 4; ++i) {
    ended += sizes[i];
    EXPECT_GE(recorder.ends[i], ended) << i;
  }
  EXPECT_EQ(recorder.bytes, ended);
}

TEST_F(PackageFileTest, MissingSourceStopsTheContents) {
  open(0);
  FileEntry e = {};
  snprintf(e.name, sizeof e.name, "%s", folder.path("gone.txt").c_str());
  builder.entries = {e};
  ASSERT_TRUE(builder.computeHeader(package));
  testing::internal::CaptureStdout();
  EXPECT_FALSE(builder.writeContents(package));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "No such file or directory " + folder.path("gone.txt") + "\n");
}

TEST_F(PackageFileTest, PackageOfFourGibibytesIsRefused) {
  open(100);
  FileEntry e = {};
  e.size = 0xFFFFFFFFu;
  builder.entries = {e};
  EXPECT_FALSE(builder.computeHeader(package));
  EXPECT_EQ(report.message.c_str(), "Package too large  " + path);
  testing_support::resetReporter(report);
  builder.entries[0].size = 0xFFFFFFFFu - 100 - FileEntrySize - 1;
  EXPECT_TRUE(builder.computeHeader(package));
}

// A built package whose own check and PE checksum agree with its bytes;
// returns its settings.
std::vector<SettingRecord> expectSelfConsistent(const std::string& bytes) {
  PackageHeader header = {};
  // Checked before decoding, so that a package cut short is reported as a failure and not read
  // past its end.
  if (bytes.size() < HeaderOffset + sizeof header) {
    ADD_FAILURE() << "no header";
    return {};
  }
  decodeHeader(reinterpret_cast<const uint8_t*>(bytes.data()) + HeaderOffset, &header);
  // The sum is made in 64 bits, because two 32-bit header fields could wrap around and seem to
  // fit.
  if (uint64_t{header.dataOffset} + header.settingsSize > bytes.size()) {
    ADD_FAILURE() << "the settings lie past the end";
    return {};
  }
  std::vector<SettingRecord> settings(settingCount(header));
  memcpy(settings.data(), bytes.data() + header.dataOffset, header.settingsSize);
  int32_t check = findSetting(settings.data(), static_cast<uint32_t>(settings.size()), CheckKey);
  uint32_t written = 0;
  EXPECT_TRUE(check >= 0 && parseCheck(settings[static_cast<size_t>(check)].value, &written));
  // The check's value lies inside the bytes it covers and was zeros until the package was
  // complete, so the hash has to know its place.
  DataAreaHash hash(settingValueOffset(static_cast<uint32_t>(check)));
  hash.update(bytes.data() + header.dataOffset, bytes.size() - header.dataOffset);
  EXPECT_EQ(hash.digest(), written);
  std::vector<uint8_t> raw(bytes.begin(), bytes.end());
  // The checksum field of a PE file stands 64 bytes into the optional header, in 32-bit and 64-bit
  // images alike.
  size_t field = pe_testing::Layout(raw).optional + 64;
  EXPECT_EQ(pe_testing::get32(raw, field), pe_testing::loaderChecksum(raw, field));
  return settings;
}

TEST_F(PackageBuilderTest, KernelCopyAndBlockLoopBuildTheSamePackage) {
  if (platform::embeddedStub().size == 0) GTEST_SKIP() << "this test program carries no stub";
  const size_t sizes[] = {0, 1, BufferSize, BufferSize + 1, (9u << 20) + 3};
  std::vector<std::string> places = {folder.path("")};
  std::string shm = "/dev/shm/sfxkit_package_" +
                    std::to_string(::testing::UnitTest::GetInstance()->random_seed());
  if (separator() == '/' && std::filesystem::is_directory("/dev/shm")) {
    std::filesystem::create_directory(shm);
    places.push_back(shm + "/");  // another file system: the kernel refuses the copy
  }
  for (const std::string& place : places) {
    testing_support::resetDescription(doc);
    installer(folder.path("pkg.exe"), "C:\\Target\\");
    interfaceValue("progress", ProgressBar);
    for (size_t size : sizes) {
      std::string bytes(size, '\0');
      for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 65536);
      std::string name = place + "f" + std::to_string(size) + ".bin";
      std::ofstream(name, std::ios::binary) << bytes;
      file(name);
    }
    std::string packages[2];
    for (bool inKernel : {true, false}) {
      testing_support::resetReporter(report);
      PackageBuilder builder(doc, report);
      builder.inKernel = inKernel;
      EXPECT_TRUE(builder.build()) << place << report.message.c_str();
      packages[inKernel] = ScopedFolder::read(folder.path("pkg.exe"));
    }
    EXPECT_TRUE(packages[0] == packages[1]) << place;
    std::vector<SettingRecord> settings = expectSelfConsistent(packages[1]);
    ASSERT_EQ(settings.size(), 2u);
    EXPECT_STREQ(settings[0].key, ProgressKey);
    EXPECT_STREQ(settings[1].key, CheckKey);
  }
  std::filesystem::remove_all(shm);
}

TEST_F(PackageBuilderTest, CodePageOnlyForNamesOrFoldersOutsideAscii) {
  // Both builders hold names in UTF-8: other bytes are refused.
  struct Case {
    std::string name, folder;
    bool written;
    bool refused;
  };
  const Case cases[] = {
      {"plain.txt", "C:\\Plain\\", false, false},
      {"caf\xC3\xA9.txt", "C:\\Plain\\", true, false},
      {"plain.txt",
       "C:\\Donn\xC3\xA9"
       "es\\",
       true, false},
      {"caf\xE9.txt", "C:\\Plain\\", true, true},
      {"plain.txt",
       "C:\\Donn\xE9"
       "es\\",
       true, true},
      {"cut\xE6\x97.txt", "", true, true},
  };
  for (const Case& c : cases) {
    testing_support::resetReporter(report);
    PackageBuilder builder(doc, report);
    SettingRecord color = {};
    builder.settings = {color};
    FileEntry e = {};
    std::string source = folder.path(c.name);
    snprintf(e.name, sizeof e.name, "%s", source.c_str());
    snprintf(e.folder, sizeof e.folder, "%s", c.folder.c_str());
    FileEntry ascii = {};
    snprintf(ascii.name, sizeof ascii.name, "%s", folder.path("a.txt").c_str());
    builder.entries = {ascii, e};
    builder.collectPackageRecords();
    EXPECT_EQ(report.error, c.refused) << c.name << c.folder;
    if (c.refused) {
      EXPECT_EQ(report.message.c_str(),
                "Error format  " + (c.name == "plain.txt" ? c.folder : source));
    }
    ASSERT_EQ(builder.settings.size(), c.written ? 3u : 2u) << c.name << c.folder;
    EXPECT_STREQ(builder.settings[1].key, CheckKey);
    EXPECT_EQ(std::string(builder.settings[1].value, SettingValueRoom),
              std::string(SettingValueRoom, '\0'));
    if (c.written) {
      EXPECT_STREQ(builder.settings[2].key, CodePageKey);
      EXPECT_STREQ(builder.settings[2].value, "65001");
    }
  }
}

}  // namespace
