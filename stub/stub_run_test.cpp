#include "stub/stub_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/file_operations.h"
#include "common/reporter.h"
#include "platform/file_status.h"
#include "platform/output_file.h"
#include "platform/wide_text.h"
#include "tests/support/built_package.h"
#include "tests/support/package_image.h"
#include "tests/support/recording_screen.h"
#include "tests/support/reporter_reset.h"
#include "tests/support/scoped_folder.h"

namespace {

using testing_support::buildPackage;
using testing_support::BuiltPackage;
using testing_support::copiedBlock;
using testing_support::cutIntoBlocks;
using testing_support::ImageBlock;
using testing_support::PackageImage;
using testing_support::PackedFile;
using testing_support::RecordingScreen;
using testing_support::ScopedFolder;

// Reports the largest possible free space, so that the room check does not decide the outcome of a
// test.
bool plenty(const char16_t*, platform::Volume* out) {
  out->identity[0] = u'\0';
  out->free = UINT64_MAX;
  return true;
}
// A query that fails, for the case where the free space cannot be found out.
bool unknown(const char16_t*, platform::Volume*) { return false; }

// Gives an empty string when the text does not convert or does not fit into 1024 units.
std::u16string wide(const std::string& path, uint32_t codePage = 0) {
  char16_t out[1024];
  return platform::widen(path.c_str(), codePage, out, 1024) ? out : u"";
}

// 131 and 251 share no factor, so the pattern runs through 251 different values before it repeats.
// Seeds below 251 shift it: seed 0 starts 0, 131, 11 and seed 1 starts 1, 132, 12. Content swapped
// between two files therefore shows.
std::string bytesOf(size_t n, unsigned seed) {
  std::string out(n, '\0');
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<char>((i * 131 + seed) % 251);
  return out;
}

class StubRunTest : public testing_support::CleanReporterTest {
 protected:
  // The folder inside the scratch folder, with its trailing separator.
  std::string in(const std::string& name) const {
    return target.path(name.empty() ? "" : name + testing_support::separator());
  }
  int run(const std::string& bytes, VolumeQuery query = plenty) {
    std::string path = package.write("pkg.exe", bytes);
    packagePath = path;
    return runStub(report, path.c_str(), screen, query);
  }
  std::string message() const { return report.message.c_str(); }

  ScopedFolder package, target;
  std::string packagePath;
  RecordingScreen screen;
};

TEST_F(StubRunTest, WritesEveryFileWithItsTimeAndAttributes) {
  const size_t sizes[] = {0, 1, BufferSize, BufferSize + 1, 3 * BufferSize + 17};
  PackageImage image;
  std::string expected;
  for (size_t i = 0; i < std::size(sizes); ++i) {
    PackedFile file{"f" + std::to_string(i) + ".bin", in(""), bytesOf(sizes[i], unsigned(i))};
    file.modified = i == 2 ? 4102444800 : 1000000000 + int64_t(i);  // 2100 past the 32-bit cut
    file.attributes = i == 1 ? 0x21 : 0x20;
    image.files.push_back(file);
    expected += "install " + file.folder + file.name + " successfully.\n";
  }
  EXPECT_EQ(run(image.bytes()), 0);
  EXPECT_FALSE(report.error);
  EXPECT_EQ(screen.stream, expected);
  for (const PackedFile& file : image.files) {
    std::string path = file.folder + file.name;
    EXPECT_EQ(ScopedFolder::read(path), file.bytes) << path;
    platform::FileStatus status = {};
    ASSERT_EQ(platform::queryStatus(path.c_str(), &status), 0) << path;
    EXPECT_EQ(status.modified, file.modified) << path;
    EXPECT_EQ(platform::queryAttributes(path.c_str()) & 0x01, file.attributes & 0x01) << path;
    platform::setFileBits(wide(path).c_str(), 0x20);  // writable again, for the clean-up
  }
}

TEST_F(StubRunTest, DisplayReportsEveryBlockBetweenTheLineAndItsEnd) {
  PackageImage image;
  image.set(ProgressKey, ProgressPercent);
  image.set(ColorKey, ColorGreen);
  // An empty file has no block to report and so shows no percentage. The other has one byte more
  // than a buffer: its first block is just short of the whole and is cut to 99, its second reaches
  // 100.
  image.files = {{"empty.bin", in(""), ""}, {"two.bin", in(""), bytesOf(BufferSize + 1, 3)}};
  screen.console = false;
  EXPECT_EQ(run(image.bytes()), 0);
  EXPECT_EQ(screen.stream, "install " + in("") + "empty.bin successfully.\n" + "install " + in("") +
                               "two.bin 99%100% successfully.\n");
}

TEST_F(StubRunTest, BarIsDrawnInTheChosenColour) {
  PackageImage image;
  image.set(ProgressKey, ProgressBar);
  image.set(ColorKey, std::string(ColorRed) + "|" + ColorBlue);
  image.files = {{"a.bin", in(""), bytesOf(3 * BufferSize, 1)}, {"b.bin", in(""), "xy"}};
  EXPECT_EQ(run(image.bytes()), 0);
  EXPECT_EQ(screen.row(0), "install " + in("") + "a.bin ");
  // Red 4 and blue 1 together make attribute 5.
  EXPECT_EQ(screen.blocks(1, 5), 50);
  EXPECT_EQ(screen.row(2), "successfully.");
  // The second file's bar is on row 3, the line of its path, because only the first bar gets a row
  // of its own. The path before it may be shortened, so the row's text is not compared.
  EXPECT_EQ(screen.blocks(3, 5), 50);
  EXPECT_EQ(screen.row(4), "successfully.");
}

TEST_F(StubRunTest, EveryMissingFolderLevelIsMade) {
  const std::string sep(1, testing_support::separator());
  PackageImage image;
  // The first entry needs one new level and the second needs three. The third goes below a folder
  // the first has just made, so a level that already exists has to be accepted.
  image.files = {{"a.txt", in("new"), "a"},
                 {"b.txt", in("other") + "deep" + sep + "er" + sep, "b"},
                 {"c.txt", in("new") + "sub" + sep, "c"}};
  EXPECT_EQ(run(image.bytes()), 0) << message();
  for (const auto& file : image.files) {
    EXPECT_EQ(ScopedFolder::read(file.folder + file.name), file.bytes) << file.name;
  }
}

TEST_F(StubRunTest, LevelThatCannotBeMadeStopsTheRun) {
  const std::string sep(1, testing_support::separator());
  // A plain file already has the name of the first level, so no folder can be made below it.
  target.write("blocked", "a file where a folder should be");
  PackageImage image;
  image.files = {{"a.txt", in("new"), "a"},
                 {"b.txt", in("blocked") + "sub" + sep, "b"},
                 {"c.txt", in(""), "c"}};
  EXPECT_EQ(run(image.bytes()), 1);
  std::string b = image.files[1].folder + "b.txt";
  EXPECT_EQ(message(), "Not create directory " + b);
  // Files finished before the failure stay where they are; the run does not undo them.
  EXPECT_EQ(ScopedFolder::read(in("new") + "a.txt"), "a");
  // The second file has no "install" line, since its folder fails before the line is written.
  EXPECT_EQ(screen.stream,
            "install " + image.files[0].folder + "a.txt successfully.\n" + message() + "\n");
  platform::FileStatus status;
  // The third entry could have been written, so its absence shows that the run stopped at the
  // second.
  EXPECT_NE(platform::queryStatus(in("").append("c.txt").c_str(), &status), 0);
}

TEST_F(StubRunTest, FolderWithoutSeparatorJoinsTheName) {
  PackageImage image;
  image.files = {{"a.txt", target.path("App"), "a"}};
  EXPECT_EQ(run(image.bytes()), 0);
  // Folder and name are joined as they stand: "App" and "a.txt" give "Appa.txt" beside the folder,
  // not a file inside it.
  EXPECT_EQ(ScopedFolder::read(target.path("Appa.txt")), "a");
}

TEST_F(StubRunTest, RefusedPackagesWriteNothing) {
  const BuiltPackage built = buildPackage({in(""), {}, {{"a.txt", "aaa"}, {"b.txt", "bbb"}}});
  const std::string& whole = built.bytes;
  struct Case {
    const char* what;
    std::string bytes;
    VolumeQuery query;
    std::string (*expected)(const std::string& package, const std::string& folder);
  };
  const Case cases[] = {
      {"truncated", whole.substr(0, whole.size() - 1), plenty,
       [](const std::string& p, const std::string&) { return "Error reading file " + p; }},
      {"entries cut", whole.substr(0, built.entry(1) + 10), plenty,
       [](const std::string& p, const std::string&) { return "Error reading file " + p; }},
      {"no free space known", whole, unknown,
       [](const std::string&, const std::string& folder) {
         return "It is impossible to determine the amount of free disk space on  " + folder;
       }},
  };
  for (const Case& c : cases) {
    testing_support::resetReporter(report);
    screen.stream.clear();
    EXPECT_EQ(run(c.bytes, c.query), 1) << c.what;
    EXPECT_EQ(message(), c.expected(packagePath, in(""))) << c.what;
    EXPECT_EQ(screen.stream, message() + "\n") << c.what;
    platform::FileStatus status;
    EXPECT_NE(platform::queryStatus(in("").append("a.txt").c_str(), &status), 0) << c.what;
  }
}

TEST_F(StubRunTest, FileThatCannotBeCreatedStopsTheRun) {
  std::string taken = in("") + "taken";
  ASSERT_EQ(platform::makeOneFolder(taken.c_str()), 0);
  PackageImage image;
  image.files = {{"taken", in(""), "x"}, {"after.txt", in(""), "y"}};
  EXPECT_EQ(run(image.bytes()), 1);
  EXPECT_EQ(message(), "File not create  " + taken);
  // Windows finds the folder when the whole file is to take its name.
  std::string started = testing_support::separator() == '\\' ? "install " + taken + " " : "";
  EXPECT_EQ(screen.stream, started + message() + "\n");
  EXPECT_EQ(platform::fileBits(wide(taken).c_str()), platform::FolderBit);
}

// A device is no file that a whole one could take the place of.
TEST_F(StubRunTest, DeviceStopsTheRun) {
  if (testing_support::separator() == '\\') GTEST_SKIP() << "needs /dev/full";
  PackageImage image;
  image.files = {{"full", "/dev/", "abc"}, {"after.txt", in(""), "y"}};
  EXPECT_EQ(run(image.bytes()), 1);
  EXPECT_EQ(message(), "File not create  /dev/full");
  EXPECT_EQ(screen.stream, message() + "\n");
}

TEST_F(StubRunTest, DamageFoundByTheCheckWritesNothing) {
  const std::string second = bytesOf(BufferSize + 3, 5);
  const BuiltPackage built = buildPackage(
      {in(""), {{"progress", ProgressPercent}}, {{"a.txt", "first"}, {"b.bin", second}}});
  const std::string& sound = built.bytes;
  struct Case {
    const char* what;
    size_t at;  // the byte to change
    char mask;  // its bits to flip
  };
  const Case cases[] = {
      {"a bit in the settings", built.settingValue(0) + 1, 0x01},  // "percent" becomes "pdrcent"
      {"a bit in an entry's name", built.entry(0) + offsetof(FileEntry, name),
       0x02},  // "a.txt" becomes "c.txt"
      {"a bit in an entry's time", built.entry(0) + offsetof(FileEntry, modified) + 1, 0x10},
      {"the first content byte", built.contents(), 0x01},
      {"the last content byte", sound.size() - 1, char(0x80)},
      {"a digit of the check", built.checkValue() + 13, 0x01},
      {"the check's prefix", built.checkValue(), 0x20},  // "XXH32:" is no check text
  };
  for (const Case& c : cases) {
    testing_support::resetReporter(report);
    screen.stream.clear();
    std::string damaged = sound;
    damaged[c.at] = static_cast<char>(damaged[c.at] ^ c.mask);
    EXPECT_EQ(run(damaged), 1) << c.what;
    EXPECT_EQ(message(), "Package damaged  " + packagePath) << c.what;
    EXPECT_EQ(screen.stream, message() + "\n") << c.what;
    EXPECT_EQ(ScopedFolder::read(in("") + "a.txt"), "") << c.what;
  }
  testing_support::resetReporter(report);
  screen.stream.clear();
  EXPECT_EQ(run(sound), 0) << message();
  EXPECT_EQ(ScopedFolder::read(in("") + "b.bin"), second);
}

// An installer run twice writes over its own read-only, hidden and system files.
TEST_F(StubRunTest, SecondRunWritesOverTheFirstOnesFiles) {
  PackageImage image;
  image.files = {{"ro.txt", in(""), "read only"},
                 {"hidden.txt", in(""), "hidden"},
                 {"system.txt", in(""), "system"},
                 {"plain.txt", in(""), "plain"}};
  image.files[0].attributes = 0x21;
  image.files[1].attributes = 0x22;
  image.files[2].attributes = 0x24;
  for (int round = 1; round <= 2; ++round) {
    // New bytes and a new time in each round tell the second run's files from those the first run
    // left.
    image.files[3].bytes = "plain, round " + std::to_string(round);
    image.files[0].modified = 1600000000 + round;
    EXPECT_EQ(run(image.bytes()), 0) << round << ": " << message();
    EXPECT_EQ(ScopedFolder::read(in("") + "plain.txt"), image.files[3].bytes);
    std::u16string ro = wide(in("") + "ro.txt");
    // The read-only bit has to be back after the second round too, although the file had to be
    // written over in between.
    EXPECT_EQ(platform::fileBits(ro.c_str()) & 0x01, 0x01u) << round;
    platform::FileStatus status = {};
    ASSERT_EQ(platform::queryStatus((in("") + "ro.txt").c_str(), &status), 0);
    EXPECT_EQ(status.modified, image.files[0].modified) << round;
  }
  // Made writable again so that the scratch folder can be cleaned up.
  platform::setFileBits(wide(in("") + "ro.txt").c_str(), 0x20);
}

// A viewer holding the file open reads a whole copy throughout: on POSIX the
// new one takes the name under it; on Windows a file open without its
// deletion shared keeps its name, the run stops and the earlier copy stays.
TEST_F(StubRunTest, FileHeldOpenForReadingStaysWholeThroughout) {
  PackageImage image;
  image.files = {{"viewed.txt", in(""), "first"}};
  ASSERT_EQ(run(image.bytes()), 0) << message();
  std::string path = in("") + "viewed.txt";
  FILE* reader = fopen(path.c_str(), "rb");
  ASSERT_NE(reader, nullptr);
  image.files[0].bytes = "second";
  image.files[0].modified = 1234567890;
  bool windows = testing_support::separator() == '\\';
  EXPECT_EQ(run(image.bytes()), windows ? 1 : 0) << message();
  char seen[16] = {};
  EXPECT_EQ(fread(seen, 1, sizeof seen, reader), 5u);
  EXPECT_STREQ(seen, "first");
  fclose(reader);
  EXPECT_EQ(ScopedFolder::read(path), windows ? "first" : "second");
  EXPECT_EQ(message(), windows ? "File not create  " + path : "");
  platform::FileStatus status = {};
  ASSERT_EQ(platform::queryStatus(path.c_str(), &status), 0);
  EXPECT_EQ(status.modified, windows ? 1700000000 : 1234567890);
}

TEST_F(StubRunTest, OnlyTheFileBitsOfAnEntryAreApplied) {
  PackageImage image;
  image.files = {{"dir.txt", in(""), "directory bit"}, {"reparse.txt", in(""), "reparse bit"}};
  image.files[0].attributes = 0x10 | 0x20;
  image.files[1].attributes = 0x400 | 0x40 | 0x20;  // reparse point, device
  EXPECT_EQ(run(image.bytes()), 0) << message();
  for (const PackedFile& file : image.files) {
    std::string path = file.folder + file.name;
    EXPECT_EQ(ScopedFolder::read(path), file.bytes);
    // 0x450 joins the three bits that must not reach the file: 0x400, 0x40 and 0x10. The 0x20 also
    // present in both entries is left out of the check.
    EXPECT_EQ(platform::fileBits(wide(path).c_str()) & 0x450, 0u) << path;
  }
}

TEST_F(StubRunTest, NamesAreReadInThePackagesCodePage) {
  PackageImage image;
  image.set(CodePageKey, "65001");
  std::string folder = in("") +
                       "Donn\xC3\xA9"
                       "es" +
                       testing_support::separator();
  image.files = {{"caf\xC3\xA9.txt", folder, "coffee"},
                 {"\xE6\x97\xA5\xE6\x9C\xAC.txt", folder, "japan"}};
  EXPECT_EQ(run(image.bytes()), 0) << message();
  // The screen has to use the package's code page as well, or the paths in its lines would be
  // shown as other characters.
  EXPECT_EQ(screen.codePage, 65001u);
  for (const PackedFile& file : image.files) {
    // Opened through the wide path, so that finding the file does not depend on the code page of
    // the machine running the test.
    std::filesystem::path path(wide(file.folder + file.name, 65001));
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), file.bytes) << file.name;
  }
  // The stream holds the names with the bytes they have in the package, not converted ones.
  EXPECT_EQ(screen.stream, "install " + folder + image.files[0].name + " successfully.\n" +
                               "install " + folder + image.files[1].name + " successfully.\n");

  // In UTF-8 the byte E9 begins a character of three bytes, and the "." after it cannot continue
  // one, so the name does not convert.
  image.files[0].name = "caf\xE9.txt";  // Latin-1, not UTF-8
  EXPECT_EQ(run(image.bytes()), 1);
  EXPECT_EQ(message(), "Package damaged  " + packagePath);
}

TEST_F(StubRunTest, AnyOtherCodePageIsDamage) {
  // Shift JIS for a table ends in the byte of a backslash; Johab reads it as a
  // currency sign: read in either, the name means something else elsewhere.
  const char* const pages[] = {"932", "1361", "1252", "20127"};
  for (const char* page : pages) {
    testing_support::resetReporter(report);
    PackageImage image;
    image.set(CodePageKey, page);
    image.files = {{"a.txt", in(""), "a"}, {"\x95\x5C.txt", in(""), "table"}};
    EXPECT_EQ(run(image.bytes()), 1) << page;
    EXPECT_EQ(message(), "Package damaged  " + packagePath) << page;
    platform::FileStatus status;
    EXPECT_NE(platform::queryStatus(in("").append("a.txt").c_str(), &status), 0) << page;
  }
}

TEST_F(StubRunTest, EmptyAndMissingPackages) {
  EXPECT_EQ(run(std::string(1024, '\0')), 0);
  EXPECT_FALSE(report.error);
  EXPECT_EQ(screen.stream, "");

  std::string missing = package.path("missing.exe");
  EXPECT_EQ(runStub(report, missing.c_str(), screen, plenty), 1);
  EXPECT_EQ(message(), "No such file or directory " + missing);
}

// Files of 0 bytes to several buffers, cut into blocks that do not follow the
// files' borders, one block stored as it is.
PackageImage compressedSample(const std::string& folder) {
  PackageImage image;
  image.checked = true;
  const size_t sizes[] = {2 * BufferSize + 5, 0, 100, 3 * BufferSize};
  for (size_t i = 0; i < std::size(sizes); ++i) {
    image.files.push_back(
        {"f" + std::to_string(i) + ".bin", folder, bytesOf(sizes[i], unsigned(i))});
  }
  // The cut is made every 300000 bytes of the joined contents, whatever file they belong to, so a
  // block can hold the end of one file and the start of another.
  std::vector<ImageBlock> blocks = cutIntoBlocks(image.contents(), 300000, copiedBlock);
  // Block 1 covers bytes 300000 to 599999 of the contents. The stored replacement has to hold the
  // same range, or the blocks would no longer unpack to the files.
  blocks[1] = testing_support::storedBlock(image.contents().substr(300000, 300000));
  image.compress(blocks);
  return image;
}

TEST_F(StubRunTest, WritesCompressedContentsAsStoredOnes) {
  PackageImage image = compressedSample(in(""));
  // At least four blocks make sure that blocks 0, 1 and 2, which the damage cases change by
  // number, are there and are full ones.
  ASSERT_GT(image.blocks.size(), 3u);
  std::string expected;
  for (const PackedFile& file : image.files) {
    expected += "install " + file.folder + file.name + " successfully.\n";
  }
  EXPECT_EQ(run(image.bytes()), 0) << message();
  EXPECT_EQ(screen.stream, expected);
  for (const PackedFile& file : image.files) {
    // Comparing inside EXPECT_TRUE keeps a failure from printing the whole contents.
    EXPECT_TRUE(ScopedFolder::read(file.folder + file.name) == file.bytes) << file.name;
  }
}

// Damage the judgement finds, or a block's first chunk, writes nothing; a
// block whose end shows it wrong has its first file started and removed.
TEST_F(StubRunTest, CompressedDamageWritesNothing) {
  struct Case {
    const char* what;
    void (*harm)(PackageImage& image);
    bool started = false;
  };
  const Case cases[] = {
      {"a chunk's control byte", [](PackageImage& i) { i.blocks[0].packed[0] ^= 0x04; }},
      {"a block that decodes short",
       [](PackageImage& i) {
         ++i.blocks[0].record.unpackedSize;
         --i.blocks[2].record.unpackedSize;
       },
       true},
      {"a block that decodes long",
       [](PackageImage& i) {
         --i.blocks[0].record.unpackedSize;
         ++i.blocks[2].record.unpackedSize;
       },
       true},
      {"another compression", [](PackageImage& i) { i.compression = "lzma2"; }},
      {"a stored block that changes its size",
       [](PackageImage& i) {
         i.blocks[1].packed += 'x';
         i.placeBlocks();
         ++i.blocks[1].record.packedSize;
       }},
      {"blocks that unpack to more than the files",
       [](PackageImage& i) {
         i.blocks.push_back(testing_support::storedBlock("x"));
         i.placeBlocks();
       }},
      {"a gap between blocks", [](PackageImage& i) { ++i.blocks[2].record.offset; }},
      {"an unknown method", [](PackageImage& i) { i.blocks[2].record.method = 3; }},
      {"no dictionary", [](PackageImage& i) { i.blocks[0].record.dictionary = 41; }},
      {"a dictionary for a stored block",
       [](PackageImage& i) { i.blocks[1].record.dictionary = 1; }},
      {"a reserved byte", [](PackageImage& i) { i.blocks[2].record.reserved[5] = 1; }},
      {"an empty block",
       [](PackageImage& i) {
         i.blocks.insert(i.blocks.begin() + 1, ImageBlock{{}, ""});
       }},
  };
  for (const Case& c : cases) {
    testing_support::resetReporter(report);
    screen.stream.clear();
    PackageImage image = compressedSample(in(""));
    c.harm(image);
    EXPECT_EQ(run(image.bytes()), 1) << c.what;
    EXPECT_EQ(message(), "Package damaged  " + packagePath) << c.what;
    std::string started = c.started ? "install " + in("") + "f0.bin " : "";
    EXPECT_EQ(screen.stream, started + message() + "\n") << c.what;
    platform::FileStatus status;
    EXPECT_NE(platform::queryStatus(in("").append("f0.bin").c_str(), &status), 0) << c.what;
  }
}

// A block that does not decode is found before the first file that starts in
// it is made; a file it cuts short is removed, and the earlier one stays.
TEST_F(StubRunTest, LaterBlockThatDoesNotDecodeLeavesOnlyWholeFiles) {
  // Block 1 holds the start of b.bin, block 2 its end and all of c.bin.
  for (size_t damaged : {1, 2}) {
    testing_support::resetReporter(report);
    screen.stream.clear();
    std::string a = in("") + "a.bin", b = in("") + "b.bin", c = in("") + "c.bin";
    target.write("b.bin", "an older b");
    PackageImage image;
    image.files = {{"a.bin", in(""), bytesOf(1000, 1)},
                   {"b.bin", in(""), bytesOf(1500, 2)},
                   {"c.bin", in(""), bytesOf(500, 3)}};
    image.compress(cutIntoBlocks(image.contents(), 1000, copiedBlock));
    image.blocks[damaged].packed[0] = 0x03;
    EXPECT_EQ(run(image.bytes()), 1) << damaged;
    std::string started = damaged == 2 ? "install " + b + " " : "";
    EXPECT_EQ(screen.stream, "install " + a + " successfully.\n" + started + message() + "\n");
    EXPECT_EQ(message(), "Package damaged  " + packagePath);
    EXPECT_TRUE(ScopedFolder::read(a) == image.files[0].bytes) << damaged;
    EXPECT_EQ(ScopedFolder::read(b), "an older b") << damaged;
    platform::FileStatus status;
    EXPECT_NE(platform::queryStatus(c.c_str(), &status), 0) << damaged;
  }
}

}  // namespace
