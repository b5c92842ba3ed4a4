#include "common/format/package_judgement.h"

#include <stdlib.h>
#include <string.h>

#include <new>

#include "common/codec/lzma2_decoder.h"
#include "common/file_operations.h"
#include "common/format/block_decoder.h"
#include "common/format/entry_paths.h"
#include "common/format/entry_rules.h"
#include "common/format/package_check.h"
#include "platform/wide_text.h"

namespace {

// The records read in one go, as the package has always been read: whole
// records that fit the buffer.
constexpr uint32_t SettingsBatch = 5241;
constexpr uint32_t EntriesBatch = 480;
constexpr uint32_t BlocksBatch = BufferSize / BlockRecordSize;
static_assert(SettingsBatch * SettingRecordSize <= BufferSize, "a batch fits the buffer");
static_assert(EntriesBatch * FileEntrySize <= BufferSize, "a batch fits the buffer");

struct Judging {
  PackageLayout* layout;
  RecordSink* sink;
  uint64_t nextBlock = 0;  // where the next block must begin, from contentsOffset
  uint64_t unpacked = 0;   // what the blocks so far unpack to
};

// Judges one record, handed over by its index; a fault stops the reading.
using RecordStep = Fault (*)(const uint8_t* bytes, uint32_t index, Judging& judging);

// Every record of an area, read in batches that fill the buffer.
Fault eachRecord(PackageSource& source, uint64_t offset, uint32_t count, uint32_t size,
                 uint32_t batch, Fault unreadable, RecordStep step, Judging& judging) {
  for (uint32_t first = 0; first < count; first += batch) {
    uint32_t n = count - first < batch ? count - first : batch;
    const uint8_t* bytes = source.bytesAt(offset + uint64_t{first} * size, n * size);
    if (!bytes) return unreadable;
    for (uint32_t i = 0; i < n; ++i) {
      Fault fault = step(bytes + i * size, first + i, judging);
      if (fault != Fault::None) return fault;
    }
  }
  return Fault::None;
}

// Notes the package's own records; a fault of the code page shows once all are read.
Fault takeSetting(const uint8_t* bytes, uint32_t index, Judging& judging) {
  SettingRecord record;
  decodeSetting(bytes, &record);
  PackageLayout* layout = judging.layout;
  if (layout->checkIndex < 0 && findSetting(&record, 1, CheckKey) == 0) {
    layout->checkIndex = static_cast<int32_t>(index);
    layout->checkRead = parseCheck(record.value, &layout->check);
  }
  if (!layout->codePageRecord && findSetting(&record, 1, CodePageKey) == 0) {
    layout->codePageRecord = true;
    layout->codePageRead = parseCodePage(record.value, &layout->codePage);
  }
  if (!layout->compressed && findSetting(&record, 1, CompressionKey) == 0) {
    layout->compressed = true;
    layout->compression = compressionRow(record.value);
  }
  if (judging.sink) judging.sink->setting(record);
  return Fault::None;
}

Fault entryFault(const FileEntry& entry, uint32_t codePage) {
  if (!fieldTerminated(entry.name, PathRoom)) return Fault::NameUnterminated;
  if (!fieldTerminated(entry.folder, PathRoom)) return Fault::FolderUnterminated;
  // The name is judged as decoded: a byte that reads as a separator may be
  // half of a character in the package's code page.
  EntryPath path;
  if (!entryPath(entry, codePage, &path)) return Fault::NameUndecodable;
  if (!bareEntryName(path.text + path.nameStart)) return Fault::NameNotPlain;
  if (pathFault(path.text) != PathFault::None) return Fault::FolderNotPlain;
  if (!storableTime(entry.modified)) return Fault::TimeUnstorable;
  return Fault::None;
}

Fault takeEntry(const uint8_t* bytes, uint32_t index, Judging& judging) {
  FileEntry entry;
  decodeEntry(bytes, &entry);
  PackageLayout* layout = judging.layout;
  layout->faultEntry = index;
  Fault fault = entryFault(entry, layout->codePage);
  if (fault != Fault::None) return fault;
  layout->unpackedSize += entry.size;
  if (judging.sink) judging.sink->entry(entry);
  return Fault::None;
}

Fault blockFault(const BlockRecord& block, uint64_t offset, uint32_t methods) {
  if (block.offset != offset) return Fault::BlockOffsetWrong;
  if (block.method >= BlockMethodCount || !(methods >> block.method & 1u)) {
    return Fault::BlockMethodUnknown;
  }
  bool stored = block.method == BlockStored;
  if (block.unpackedSize == 0 || block.unpackedSize > MaxBlockSize ||
      (stored && block.packedSize != block.unpackedSize)) {
    return Fault::BlockSizeWrong;
  }
  uint32_t dictionary;
  if (stored ? block.dictionary != 0 : !lzma2DictionarySize(block.dictionary, &dictionary)) {
    return Fault::BlockDictionaryWrong;
  }
  for (uint8_t reserved : block.reserved) {
    if (reserved) return Fault::BlockReserved;
  }
  return Fault::None;
}

Fault takeBlock(const uint8_t* bytes, uint32_t index, Judging& judging) {
  BlockRecord block;
  decodeBlockRecord(bytes, &block);
  PackageLayout* layout = judging.layout;
  layout->faultBlock = index;
  Fault fault = blockFault(block, judging.nextBlock, layout->compression->methods);
  if (fault != Fault::None) return fault;
  judging.nextBlock += block.packedSize;
  judging.unpacked += block.unpackedSize;
  if (block.unpackedSize > layout->largestBlock) layout->largestBlock = block.unpackedSize;
  if (judging.sink) judging.sink->block(block);
  return Fault::None;
}

// The table and its records; the data area then ends with the last block.
Fault readBlockTable(PackageSource& source, RecordSink* sink, PackageLayout* layout) {
  uint64_t table = contentsOffset(layout->header);
  const uint8_t* bytes = source.bytesAt(table, BlockTableHeaderSize);
  if (!bytes) return Fault::BlocksPastEnd;
  BlockTableHeader header;
  decodeBlockTableHeader(bytes, &header);
  if (header.reserved != 0) return Fault::BlockTableReserved;
  layout->blockCount = header.blockCount;
  Judging judging = {layout, sink, packedBlocksOffset(header.blockCount), 0};
  Fault fault = eachRecord(source, table + BlockTableHeaderSize, header.blockCount, BlockRecordSize,
                           BlocksBatch, Fault::BlocksPastEnd, takeBlock, judging);
  if (fault != Fault::None) return fault;
  if (judging.unpacked != layout->unpackedSize) return Fault::BlocksSumWrong;
  layout->contentsEnd = table + judging.nextBlock;
  return Fault::None;
}

// A packed entry table's entries, each judged as a stored one is.
Fault readPackedEntries(PackageSource& source, Judging& judging) {
  PackageLayout* layout = judging.layout;
  uint8_t* table = nullptr;
  Fault fault = unpackEntryTable(source, layout->header, &table, &layout->entryCount);
  for (uint32_t i = 0; fault == Fault::None && i < layout->entryCount; ++i) {
    fault = takeEntry(table + i * FileEntrySize, i, judging);
  }
  free(table);
  return fault;
}

}  // namespace

Fault unpackEntryTable(PackageSource& source, const PackageHeader& header, uint8_t** table,
                       uint32_t* count) {
  *count = 0;
  uint64_t at = entriesOffset(header);
  // Bytes past the file's end do not read: the package is truncated.
  const uint8_t* bytes = source.bytesAt(at, BlockRecordSize);
  if (!bytes) return Fault::EntriesUnreadable;
  BlockRecord record;
  decodeBlockRecord(bytes, &record);
  // An area shorter than the record wants a packed size near 4 GiB, which no
  // buffer holds: its bytes then do not decode.
  uint32_t entries = record.unpackedSize / FileEntrySize;
  if (blockFault(record, BlockRecordSize, EntryTableMethods) != Fault::None ||
      record.packedSize != header.entriesSize - BlockRecordSize ||
      entries * FileEntrySize != record.unpackedSize) {
    return Fault::EntryTableWrong;
  }
  // The decoder's model after the buffer the table decodes in; decoding in
  // place, it owns nothing to release.
  uint32_t room = inPlaceSize(record.unpackedSize);
  *table = static_cast<uint8_t*>(malloc(room + sizeof(BlockDecoder)));
  if (!*table) outOfMemory();
  BlockDecoder* decoder = new (*table + room) BlockDecoder;
  Fault fault = readPackedBlock(source, at, record, *table);
  if (fault != Fault::None || !decodeBlock(record, *table, *decoder)) {
    return fault == Fault::ContentsUnreadable ? Fault::EntriesUnreadable
                                              : Fault::EntryTableUndecodable;
  }
  *count = entries;
  return Fault::None;
}

void readPackageHeader(PackageSource& source, PackageLayout* layout) {
  *layout = PackageLayout{};
  if (const uint8_t* bytes = source.bytesAt(HeaderOffset, HeaderSize)) {
    decodeHeader(bytes, &layout->header);
  }
}

Fault readPackageSettings(PackageSource& source, RecordSink* sink, PackageLayout* layout) {
  const PackageHeader& header = layout->header;
  uint32_t count = settingCount(header);
  if (count > 0 && entriesOffset(header) > source.size()) return Fault::SettingsPastEnd;
  Judging judging = {layout, sink};
  return eachRecord(source, header.dataOffset, count, SettingRecordSize, SettingsBatch,
                    Fault::SettingsUnreadable, takeSetting, judging);
}

Fault readPackageEntries(PackageSource& source, RecordSink* sink, PackageLayout* layout) {
  const PackageHeader& header = layout->header;
  uint32_t count = entryCount(header);
  if (count > 0 && contentsOffset(header) > source.size()) return Fault::EntriesPastEnd;
  if (!layout->codePageRead) return Fault::CodePageUnreadable;
  if (layout->codePageRecord && layout->codePage != platform::Utf8CodePage)
    return Fault::CodePageNotUtf8;
  if (layout->compressed && !layout->compression) return Fault::CompressionUnknown;
  Judging judging = {layout, sink};
  Fault fault;
  if (layout->compression && layout->compression->packedEntries) {
    fault = readPackedEntries(source, judging);
  } else {
    fault = eachRecord(source, entriesOffset(header), count, FileEntrySize, EntriesBatch,
                       Fault::EntriesUnreadable, takeEntry, judging);
  }
  if (fault != Fault::None) return fault;
  layout->contentsEnd = contentsOffset(header) + layout->unpackedSize;
  if (layout->compressed) fault = readBlockTable(source, sink, layout);
  if (fault != Fault::None) return fault;
  return layout->contentsEnd > source.size() ? Fault::ContentsPastEnd : Fault::None;
}

// The data area hashed from dataOffset to its end, a buffer at a time.
Fault checkPackageContents(PackageSource& source, const PackageLayout& layout) {
  if (layout.checkIndex < 0) return Fault::None;
  if (!layout.checkRead) return Fault::CheckUnreadable;
  DataAreaHash hash(settingValueOffset(static_cast<uint32_t>(layout.checkIndex)));
  for (uint64_t at = layout.header.dataOffset; at < layout.contentsEnd;) {
    uint64_t left = layout.contentsEnd - at;
    uint32_t n = left < BufferSize ? static_cast<uint32_t>(left) : BufferSize;
    const uint8_t* bytes = source.bytesAt(at, n);
    if (!bytes) return Fault::ContentsUnreadable;
    hash.update(bytes, n);
    at += n;
  }
  return hash.digest() == layout.check ? Fault::None : Fault::CheckMismatch;
}

Fault judgePackage(PackageSource& source, RecordSink* sink, PackageLayout* layout) {
  readPackageHeader(source, layout);
  Fault fault = readPackageSettings(source, sink, layout);
  if (fault == Fault::None) fault = readPackageEntries(source, sink, layout);
  return fault != Fault::None ? fault : checkPackageContents(source, *layout);
}
