// The packed entry table of "lzma2-x86-2": judged entry by entry as a stored
// table is, its record by its rules, and read back alike by the stub's
// judgement and by unpackEntryTable; the earlier "lzma2-x86" still reads.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "common/format/package_judgement.h"
#include "tests/support/package_image.h"

namespace {

using testing_support::copiedBlock;
using testing_support::cutIntoBlocks;
using testing_support::PackageImage;
using testing_support::storedBlock;

struct Entries : RecordSink {
  void setting(const SettingRecord&) override {}
  void entry(const FileEntry& entry) override { names.push_back(entry.name); }
  std::vector<std::string> names;
};

PackageImage sample(bool packed) {
  PackageImage image;
  image.checked = true;
  image.files = {{"a.txt", "C:\\App\\", "alpha"},
                 {"b.dll", "C:\\App\\bin\\", std::string(3000, 'b')},
                 {"c.txt", "", "gamma"}};
  std::vector<testing_support::ImageBlock> blocks =
      cutIntoBlocks(image.contents(), 2000, copiedBlock);
  packed ? image.compressWithEntries(blocks) : image.compress(blocks);
  return image;
}

// The table as copiedBlock packs the records, for a case to spoil.
void ownTable(PackageImage& image) {
  image.ownEntryTable = true;
  image.entryTable = copiedBlock(image.entryRecords());
  image.entryTable.record.offset = BlockRecordSize;
}

Fault judged(const std::string& bytes, Entries* sink, PackageLayout* layout) {
  MemorySource source(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  return judgePackage(source, sink, layout);
}

TEST(EntryTableTest, BothLayoutsReadTheSameEntriesAndBlocks) {
  for (bool packed : {true, false}) {
    PackageImage image = sample(packed);
    std::string bytes = image.bytes();
    Entries sink;
    PackageLayout layout;
    ASSERT_EQ(judged(bytes, &sink, &layout), Fault::None) << packed;
    EXPECT_EQ(sink.names, (std::vector<std::string>{"a.txt", "b.dll", "c.txt"})) << packed;
    EXPECT_EQ(layout.entryCount, packed ? 3u : 0u);  // counted for a packed table
    EXPECT_EQ(layout.unpackedSize, 3010u);
    EXPECT_EQ(layout.blockCount, 2u);
    EXPECT_EQ(layout.compression->packedEntries, packed);
    // The area is the record and the copied chunks: not a multiple of 544.
    EXPECT_EQ(layout.header.entriesSize % FileEntrySize != 0, packed);
  }
}

TEST(EntryTableTest, TableStoredOrPackedReadsBackWhole) {
  for (bool stored : {true, false}) {
    PackageImage image = sample(true);
    ownTable(image);
    if (stored) image.entryTable = storedBlock(image.entryRecords());
    image.entryTable.record.offset = BlockRecordSize;
    std::string bytes = image.bytes();
    MemorySource source(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    PackageLayout layout;
    ASSERT_EQ(judgePackage(source, nullptr, &layout), Fault::None) << stored;
    uint8_t* table = nullptr;
    uint32_t count = 0;
    EXPECT_EQ(unpackEntryTable(source, layout.header, &table, &count), Fault::None);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(table), count * FileEntrySize),
              image.entryRecords());
    free(table);
  }
}

TEST(EntryTableTest, TableThatBreaksItsRulesIsRefused) {
  using Harm = void (*)(PackageImage&);
  struct Case {
    const char* what;
    Harm harm;
    Fault fault;
  };
  const Case cases[] = {
      {"an offset other than 24",
       [](PackageImage& i) {
         ownTable(i);
         i.entryTable.record.offset = 0;
       },
       Fault::EntryTableWrong},
      {"a packed size other than the area's",
       [](PackageImage& i) {
         ownTable(i);
         --i.entryTable.record.packedSize;
       },
       Fault::EntryTableWrong},
      {"half an entry",
       [](PackageImage& i) {
         i.ownEntryTable = true;
         i.entryTable = copiedBlock(i.entryRecords().substr(0, 1000));
         i.entryTable.record.offset = BlockRecordSize;
       },
       Fault::EntryTableWrong},
      {"the x86 filter",
       [](PackageImage& i) {
         ownTable(i);
         i.entryTable.record.method = BlockX86Lzma2;
       },
       Fault::EntryTableWrong},
      {"a reserved byte",
       [](PackageImage& i) {
         ownTable(i);
         i.entryTable.record.reserved[0] = 1;
       },
       Fault::EntryTableWrong},
      {"an area shorter than its record",
       [](PackageImage& i) {
         i.ownEntryTable = true;
         i.entryTable = {};
       },
       Fault::EntryTableWrong},
      {"a chunk's control byte",
       [](PackageImage& i) {
         ownTable(i);
         i.entryTable.packed[0] = 0x03;
       },
       Fault::EntryTableUndecodable},
      {"a table that decodes short",
       [](PackageImage& i) {
         ownTable(i);
         i.entryTable.record.unpackedSize += FileEntrySize;
       },
       Fault::EntryTableUndecodable},
      {"an entry of its own that is no plain name",
       [](PackageImage& i) { i.files[1].name = "..\\b.dll"; }, Fault::NameNotPlain},
      {"a value no row has", [](PackageImage& i) { i.compression = "lzma2-x86-3"; },
       Fault::CompressionUnknown},
  };
  for (const Case& c : cases) {
    PackageImage image = sample(true);
    image.checked = false;
    c.harm(image);
    Entries sink;
    PackageLayout layout;
    EXPECT_EQ(judged(image.bytes(), &sink, &layout), c.fault) << c.what;
    // Nothing reaches the sink from a table whose record or stream fails.
    if (c.fault != Fault::NameNotPlain && c.fault != Fault::CompressionUnknown) {
      EXPECT_TRUE(sink.names.empty()) << c.what;
    }
  }
}

TEST(EntryTableTest, TruncatedTableIsUnreadable) {
  std::string bytes = sample(true).bytes();
  PackageImage image = sample(true);
  for (size_t cut : {image.entriesOffset() + 10, image.entriesOffset() + 30}) {
    Entries sink;
    PackageLayout layout;
    Fault fault = judged(bytes.substr(0, cut), &sink, &layout);
    EXPECT_TRUE(fault == Fault::EntriesPastEnd || fault == Fault::EntriesUnreadable) << cut;
  }
}

}  // namespace
