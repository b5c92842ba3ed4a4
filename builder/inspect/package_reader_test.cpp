/*
 * Lays packages out in memory and checks what PackageReader reads from them and how it judges
 * them, by verdict and often by the exact words of the reason. The bytes come from two places: a
 * PackageImage put together by hand, whose records, entries and blocks a case may set freely, and
 * a package from the builder, which the damage cases alter or cut. An image is changed first and
 * turned into bytes last, because its check record is made to match what it then holds; bytes
 * changed afterwards no longer match. The tests keep the string of bytes alive beside the source
 * and reader that work on it.
 */
#include "builder/inspect/package_reader.h"

#include <gtest/gtest.h>
#include <string.h>

#include <functional>
#include <string>

#include "tests/support/built_package.h"
#include "tests/support/package_image.h"

namespace {

using testing_support::buildPackage;
using testing_support::BuiltPackage;
using testing_support::copiedBlock;
using testing_support::cutIntoBlocks;
using testing_support::ImageBlock;
using testing_support::PackageImage;
using testing_support::PackedFile;

// Three files, one of them empty, and two display records, laid out by hand for
// the cases that add what the builder would not write.
PackageImage sample() {
  PackageImage image;
  image.set(ProgressKey, ProgressBar);
  image.set(ColorKey, ColorGreen);
  // Order matters to the tests below: a file pushed after these three has index 3 for the reader
  // and is "entry 4" in a reason, which counts from 1.
  image.files.push_back(PackedFile{"a.txt", "C:\\App\\", "alpha", 1600000000, 0x21});
  image.files.push_back(PackedFile{"empty.bin", "", "", 1500000000, 0x20});
  image.files.push_back(PackedFile{"b.txt", "sub\\", "bravo!", 1400000000, 0x20});
  return image;
}

// The image's bytes with a "package/check" record that matches them.
std::string sealed(PackageImage image) {
  // The image came by value, so the caller's own stays unsealed. Whatever a case wants in the
  // package must be set before this call.
  image.checked = true;
  return image.bytes();
}

// The same files and records as the builder writes them, for the damage cases.
BuiltPackage built() {
  return buildPackage({"C:\\App\\",
                       {{"progress", ProgressBar}, {"color", ColorGreen}},
                       {{"a.txt", "alpha"}, {"empty.bin", ""}, {"b.txt", "bravo!"}}});
}

// Judges `bytes` with a reader that lives for this call alone. Tests that also ask for entries or
// decode blocks make their own source and reader, since those have to outlast the judgement.
Judgement judged(const std::string& bytes) {
  MemorySource source(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  PackageReader reader(source);
  return reader.judge();
}

TEST(PackageReader, ReadsTheRecordsAndTheEntriesAtTheirOffsets) {
  PackageImage image = sample();
  image.checked = true;
  std::string bytes = image.bytes();
  MemorySource source(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  PackageReader reader(source);
  // The two display records and the check record, which is counted as a setting like them.
  EXPECT_EQ(reader.settingCount(), 3u);
  EXPECT_EQ(reader.entryCount(), 3u);
  EXPECT_EQ(reader.contentsOffset(), image.contentsOffset());
  SettingRecord record;
  ASSERT_TRUE(reader.setting(1, &record));
  EXPECT_STREQ(record.key, ColorKey);
  EXPECT_STREQ(record.value, ColorGreen);
  // Indexes run from 0, so with three records 3 is the first one that must be refused.
  EXPECT_FALSE(reader.setting(3, &record));
  FileEntry entry;
  ASSERT_TRUE(reader.entry(2, &entry));
  EXPECT_STREQ(entry.name, "b.txt");
  EXPECT_STREQ(entry.folder, "sub\\");
  EXPECT_EQ(entry.size, 6u);
  EXPECT_EQ(entry.modified, 1400000000);
  EXPECT_EQ(entry.attributes, 0x20u);
  // The files' bytes lie back to back in entry order: "alpha" takes 5 bytes and the empty file
  // none, so "bravo!" starts 5 bytes into the contents.
  const uint8_t* data = source.bytesAt(image.contentsOffset() + 5, 6);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), 6), "bravo!");
  Judgement judgement = reader.judge();
  EXPECT_EQ(judgement.verdict, Verdict::Ok) << judgement.reason;
}

TEST(PackageReader, JudgesPackagesAsTheStubDoes) {
  struct Case {
    const char* what;
    std::function<std::string()> bytes;
    Verdict verdict;
    const char* reason;
  };
  // The cases' functions refer to this one package and build their bytes only when the loop below
  // calls them, so it has to stay in scope and unchanged until then.
  const BuiltPackage package = built();
  // The built package with the bytes at `at` changed by `change`.
  auto changed = [&package](size_t at, char (*change)(char)) {
    // `at` and `change` are captured by value because the returned function outlives this call. It
    // changes a fresh copy of the bytes each time, so no case sees another's damage.
    return [&package, at, change] {
      std::string bytes = package.bytes;
      bytes[at] = change(bytes[at]);
      return bytes;
    };
  };
  // Changes one bit. On the size of "a.txt", 5 or 0x05, it gives 0x15, which is 21: this is where
  // the 16 bytes past the end come from in the case of the grown size.
  auto flip = [](char byte) { return static_cast<char>(byte ^ 0x10); };
  auto cut = [&package](size_t size) {
    return [&package, size] { return package.bytes.substr(0, size); };
  };
  auto withFile = [](PackedFile file) {
    // The added file is sealed in with the others, so the check matches and the entry itself is
    // the only thing left to object to.
    return [file] {
      PackageImage image = sample();
      image.files.push_back(file);
      return sealed(image);
    };
  };
  // A place inside the check value whose digit the case swaps for '0' or '1': the record can still
  // be read, and it is the comparison that fails. Flipping the value's first byte instead makes
  // the record unreadable, which has a reason of its own.
  const size_t checkDigit = package.checkValue() + 13;
  // Used both as the index of the last content byte and as a length: cutting to `last` bytes drops
  // exactly that one.
  const size_t last = package.bytes.size() - 1;
  // The expected reasons also fix which finding wins when there are several. A cut package or a
  // grown size no longer matches its check either, yet must be reported as truncated, with the
  // area that runs out. The two time cases sit just outside what is accepted: -11644473601 is one
  // second before 1601 begins, and 910670515200 is the first second of the year 30828.
  const Case cases[] = {
      {"sound and sealed", [&package] { return package.bytes; }, Verdict::Ok, ""},
      {"without a check record", [] { return sample().bytes(); }, Verdict::NoCheck, ""},
      {"a signature after the contents",
       [&package] { return package.bytes + std::string(1000, '\x33'); }, Verdict::Ok, ""},
      {"no settings and no files", [] { return PackageImage().bytes(); }, Verdict::NoCheck, ""},
      {"a header of zeros (the stub alone)",
       [] {
         std::string bytes = PackageImage().bytes();
         memset(&bytes[HeaderOffset], 0, HeaderSize);
         return bytes;
       },
       Verdict::NotPackage, "no package data"},
      {"a header of zeros, bytes after the executable",
       [&package] {
         // The settings, entries and contents stay in place behind the executable, yet the verdict
         // is the same as for the stub alone: without a header nothing points to them.
         std::string bytes = package.bytes;
         memset(&bytes[HeaderOffset], 0, HeaderSize);
         return bytes;
       },
       Verdict::NotPackage, "no package data"},
      {"a bit flipped in the settings", changed(package.setting(0) + 3, flip), Verdict::Damaged,
       "the check does not match the contents"},
      {"a bit flipped in an entry's name",
       changed(package.entry(0) + offsetof(FileEntry, name) + 2, flip), Verdict::Damaged,
       "the check does not match the contents"},
      {"the first content byte", changed(package.contents(), flip), Verdict::Damaged,
       "the check does not match the contents"},
      {"the last content byte", changed(last, [](char b) { return static_cast<char>(b ^ 1); }),
       Verdict::Damaged, "the check does not match the contents"},
      {"the check value changed",
       changed(checkDigit, [](char digit) { return digit == '0' ? '1' : '0'; }), Verdict::Damaged,
       "the check does not match the contents"},
      {"an entry's size grown", changed(package.entry(0) + offsetof(FileEntry, size), flip),
       Verdict::Truncated, "the files' bytes end 16 bytes past the end of the file"},
      {"a check value it cannot read", changed(package.checkValue(), flip), Verdict::Damaged,
       "the check record cannot be read"},
      {"cut by one byte", cut(last), Verdict::Truncated,
       "the files' bytes end 1 bytes past the end of the file"},
      {"cut inside the entries", cut(package.contents() - 1), Verdict::Truncated,
       "the entries end past the end of the file"},
      {"cut inside the settings", cut(package.entry(0) - 1), Verdict::Truncated,
       "the settings end past the end of the file"},
      {"a name with a folder", withFile(PackedFile{"..\\evil", "", "x"}), Verdict::Damaged,
       "entry 4 has a name that is no plain file name"},
      {"the name ..", withFile(PackedFile{"..", "", ""}), Verdict::Damaged,
       "entry 4 has a name that is no plain file name"},
      {"a device name", withFile(PackedFile{"nul.txt", "", "x"}), Verdict::Damaged,
       "entry 4 has a name that is no plain file name"},
      {"a trailing dot", withFile(PackedFile{"a.", "", "x"}), Verdict::Damaged,
       "entry 4 has a name that is no plain file name"},
      {"a time before 1601", withFile(PackedFile{"old", "", "", -11644473601LL}), Verdict::Damaged,
       "entry 4 has a time Windows cannot store"},
      {"a time past the year 30827", withFile(PackedFile{"late", "", "", 910670515200LL}),
       Verdict::Damaged, "entry 4 has a time Windows cannot store"},
      {"not an executable", changed(0, [](char) { return 'Z'; }), Verdict::NotPackage,
       "not a Windows executable"},
      {"shorter than a header", [] { return std::string("MZ"); }, Verdict::NotPackage,
       "not a Windows executable"},
  };
  for (const Case& c : cases) {
    Judgement judgement = judged(c.bytes());
    EXPECT_EQ(judgement.verdict, c.verdict) << c.what << ": " << judgement.reason;
    // Compared for the sound packages too, where the reason has to be empty.
    EXPECT_EQ(judgement.reason, c.reason) << c.what;
  }
}

TEST(PackageReader, ANameFieldWithoutItsEndIsDamage) {
  PackageImage image = sample();
  std::string bytes = image.bytes();
  // Fills the name field of the first entry to its last byte, so that no zero ends it. The image
  // has no check record, so the reason cannot come from a mismatch.
  memset(&bytes[image.entriesOffset() + offsetof(FileEntry, name)], 'a', PathRoom);
  Judgement judgement = judged(bytes);
  EXPECT_EQ(judgement.verdict, Verdict::Damaged);
  EXPECT_EQ(judgement.reason, "entry 1 has a name without its end");
}

TEST(PackageReader, HeaderSizesBeyondFourGibibytesDoNotWrap) {
  std::string bytes = built().bytes;
  // dataOffset + settingsSize + entriesSize passes 2^32: the areas lie outside.
  const uint32_t huge = 0xFFFFFFFF;
  // Added up in 32 bits, a data offset of 1000 and this size would give 999, which looks like a
  // place inside the file. Only a wider sum shows that the settings end far outside.
  memcpy(&bytes[HeaderOffset + offsetof(PackageHeader, settingsSize)], &huge, sizeof huge);
  EXPECT_EQ(judged(bytes).verdict, Verdict::Truncated);
}

// One name as the package stores it and what must come of it. A null `decoded` goes with a package
// that is refused, for which only the verdict is checked.
struct NameCase {
  const char* codePage;  // null: no record
  const char* folder;
  const char* name;
  Verdict verdict;
  const char* decoded;  // folder and name in UTF-8 when sound
};

// Only UTF-8 is read by its record, with the decoder the stub uses; without a
// record the bytes are read as Windows-1252, as an English Windows would.
TEST(PackageReader, DecodesNamesFromTheirCodePage) {
  // Some literals are split because a \x escape takes in every hex digit that follows: "\xa9es"
  // would swallow the e. In code page 932, 0x5C can be the second byte of a character although it
  // is a backslash in ASCII. In Windows-1252, 0x80 is the euro sign, U+20AC, hence the three bytes
  // e2 82 ac in the decoded text.
  const NameCase cases[] = {
      {"65001",
       "Donn\xc3\xa9"
       "es\\",
       "caf\xc3\xa9.txt", Verdict::Ok,
       "Donn\xc3\xa9"
       "es\\caf\xc3\xa9.txt"},
      {"65001", "", "\xe6\x97\xa5\xe6\x9c\xac.txt", Verdict::Ok, "\xe6\x97\xa5\xe6\x9c\xac.txt"},
      {"65001", "", "caf\xe9.txt", Verdict::Damaged, nullptr},       // not UTF-8
      {"65001", "", "\xc0\xaf.txt", Verdict::Damaged, nullptr},      // overlong
      {"65001", "", "\xed\xa0\x80.txt", Verdict::Damaged, nullptr},  // a surrogate
      {"1252", "", "caf\xe9.txt", Verdict::Damaged, nullptr},        // no code page but UTF-8
      {"1252", "", "a.txt", Verdict::Damaged, nullptr},
      {"932", "", "\x95\x5c.txt", Verdict::Damaged, nullptr},
      {"1361", "sub\\", "evil.txt", Verdict::Damaged, nullptr},
      {"x", "", "a.txt", Verdict::Damaged, nullptr},  // a value it cannot read
      {nullptr,
       "Donn\xe9"
       "es\\",
       "caf\xe9\x80.txt", Verdict::Ok,
       "Donn\xc3\xa9"
       "es\\caf\xc3\xa9\xe2\x82\xac.txt"},
      {nullptr, "", "\x81.txt", Verdict::Ok, "\xc2\x81.txt"},  // undefined: a control character
      {nullptr, "",
       "a\x5c"
       "b.txt",
       Verdict::Damaged, nullptr},  // a backslash in the name
  };
  for (const NameCase& c : cases) {
    PackageImage image = sample();
    // Set before sealing, as the check covers the settings too. A null page leaves the record out
    // altogether, which is not the same as a record with an unreadable value.
    if (c.codePage) image.set(CodePageKey, c.codePage);
    image.files.push_back(PackedFile{c.name, c.folder, "x"});
    std::string bytes = sealed(image);
    MemorySource source(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    PackageReader reader(source);
    const char* page = c.codePage ? c.codePage : "none";
    EXPECT_EQ(reader.judge().verdict, c.verdict) << page << " " << c.name;
    // A refused name has no text to compare.
    if (!c.decoded) continue;
    FileEntry entry;
    // Index 3 is the file just added, behind the three of the sample.
    ASSERT_TRUE(reader.entry(3, &entry));
    std::string folder, name;
    ASSERT_TRUE(reader.entryTexts(entry, &folder, &name));
    EXPECT_EQ(folder + name, c.decoded) << page;
    // The reader must say that it fell back on Windows-1252 exactly when there was no record, even
    // if the name would read the same either way.
    EXPECT_EQ(reader.readAsWindows1252(entry), c.codePage == nullptr) << page;
  }
}

TEST(PackageReader, NamesAnOtherCodePageInItsReason) {
  PackageImage image = sample();
  image.set(CodePageKey, "1252");
  std::string bytes = sealed(image);
  MemorySource source(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  // The reader is a temporary; the judgement is a value of its own and remains after it.
  Judgement judgement = PackageReader(source).judge();
  EXPECT_EQ(judgement.verdict, Verdict::Damaged);
  // The table of names above compares verdicts alone, so the wording, with the number taken from
  // the record, is held here.
  EXPECT_EQ(judgement.reason, "the code page record names code page 1252, not UTF-8 (65001)");
}

// Two files across three blocks, sealed: each case spoils it in one way.
PackageImage compressedSample() {
  PackageImage image = sample();
  image.checked = true;
  // The contents become 3000 + 0 + 2500 = 5500 bytes, which cuts into blocks of 2000, 2000 and
  // 1500. The files need their bytes before the cut, since the blocks are made from the contents.
  image.files[0].bytes = std::string(3000, 'a');
  image.files[2].bytes = std::string(2500, 'b');
  std::vector<ImageBlock> blocks = cutIntoBlocks(image.contents(), 2000, copiedBlock);
  // The middle block is stored instead, so that both kinds occur. It holds the last 1000 bytes of
  // the first file and the first 1000 of the third, so a block also crosses from one file to
  // another.
  blocks[1] = testing_support::storedBlock(image.contents().substr(2000, 2000));
  image.compress(blocks);
  return image;
}

// What the judgement finds, and what only decoding each block shows: --verify
// does both.
TEST(PackageReader, JudgesCompressedPackagesAndDecodesTheirBlocks) {
  // The functions count blocks from 0 and the reasons from 1: blocks[2] is "block 3".
  const struct {
    const char* what;
    void (*harm)(PackageImage& image);
    Verdict verdict;
    const char* reason;
  } cases[] = {
      {"sound", [](PackageImage&) {}, Verdict::Ok, ""},
      {"a chunk's control byte", [](PackageImage& i) { i.blocks[2].packed[0] = 0x03; },
       Verdict::Damaged, "block 3 does not decode to its size"},
      {"a block that decodes short",
       [](PackageImage& i) {
         // The blocks now claim 2001, 2000 and 1499 bytes. The sum is still 5500, so the sizes
         // agree with the entries and only decoding finds the first block a byte short.
         ++i.blocks[0].record.unpackedSize;
         --i.blocks[2].record.unpackedSize;
       },
       Verdict::Damaged, "block 1 does not decode to its size"},
      {"a block that decodes long",
       [](PackageImage& i) {
         // The reverse: 1999 and 1501 keep the sum, and the first block holds a byte more than it
         // claims.
         --i.blocks[0].record.unpackedSize;
         ++i.blocks[2].record.unpackedSize;
       },
       Verdict::Damaged, "block 1 does not decode to its size"},
      {"another compression", [](PackageImage& i) { i.compression = "lzma2-arm"; },
       Verdict::Damaged, "the compression record names no compression this reads"},
      {"a stored block that changes its size",
       [](PackageImage& i) {
         // A stored block is its bytes as they are, so its two sizes must be equal; here the
         // packed one goes past the 2000 unpacked.
         i.blocks[1].packed += 'x';
         i.placeBlocks();
         ++i.blocks[1].record.packedSize;
       },
       Verdict::Damaged, "block 2 has sizes no block can have"},
      {"blocks that unpack to more than the files",
       [](PackageImage& i) {
         // One more block, sound in itself, brings the sum to 5501 against the 5500 bytes of the
         // entries.
         i.blocks.push_back(testing_support::storedBlock("x"));
         i.placeBlocks();
       },
       Verdict::Damaged, "the blocks do not unpack to the entries' bytes"},
      {"a block too large",
       [](PackageImage& i) { i.blocks[0].record.unpackedSize = MaxBlockSize + 1; },
       Verdict::Damaged, "block 1 has sizes no block can have"},
      {"a gap between blocks", [](PackageImage& i) { ++i.blocks[2].record.offset; },
       Verdict::Damaged, "block 3 does not follow the block before it"},
      {"an unknown method", [](PackageImage& i) { i.blocks[2].record.method = 3; },
       Verdict::Damaged, "block 3 has an unknown method"},
      {"no dictionary", [](PackageImage& i) { i.blocks[0].record.dictionary = 41; },
       Verdict::Damaged, "block 1 names no dictionary its method takes"},
      {"a reserved byte", [](PackageImage& i) { i.blocks[2].record.reserved[0] = 1; },
       Verdict::Damaged, "block 3 has reserved bytes that are not 0"},
  };
  for (const auto& c : cases) {
    PackageImage image = compressedSample();
    // The harm is done before the bytes are made, so the check record fits the harmed package and
    // cannot be what gives it away.
    c.harm(image);
    std::string bytes = image.bytes();
    MemorySource source(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    PackageReader reader(source);
    // Comes before judge(), which then reports what decoding found; without this call the blocks
    // that decode to a wrong size would go unnoticed.
    reader.decodeBlocks();
    Judgement judgement = reader.judge();
    EXPECT_EQ(judgement.verdict, c.verdict) << c.what << ": " << judgement.reason;
    EXPECT_EQ(judgement.reason, c.reason) << c.what;
  }
}

// The table's own header, judged before the check: its count and its reserved field.
TEST(PackageReader, RefusesABlockTableThatDoesNotHold) {
  PackageImage image = compressedSample();
  std::string bytes = image.bytes();
  // The block table opens the contents area. Its count is little-endian, so byte 3 is the highest
  // of the four, and the reserved field starts at byte 4.
  size_t table = image.contentsOffset();
  bytes[table + 3] = 1;  // 16 Mi records run past the end of the file
  EXPECT_EQ(judged(bytes).verdict, Verdict::Truncated);
  EXPECT_EQ(judged(bytes).reason, "the block table ends past the end of the file");
  // Puts the count right again, so that the reserved field is the only thing wrong in the next
  // judgement.
  bytes[table + 3] = 0;
  bytes[table + 4] = 1;
  EXPECT_EQ(judged(bytes).verdict, Verdict::Damaged);
  EXPECT_EQ(judged(bytes).reason, "the block table's reserved field is not 0");
}

}  // namespace
