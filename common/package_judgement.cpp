#include "common/package_judgement.h"

#include "common/entry_paths.h"
#include "common/entry_rules.h"
#include "common/file_operations.h"
#include "common/package_check.h"

namespace {

// The records read in one go, as the package has always been read: whole
// records that fit the block buffer.
constexpr uint32_t SettingsBatch = 5241;
constexpr uint32_t EntriesBatch = 480;
static_assert(SettingsBatch * SettingRecordSize <= BufferSize, "a batch fits the buffer");
static_assert(EntriesBatch * FileEntrySize <= BufferSize, "a batch fits the buffer");

struct Judging {
  PackageLayout* layout;
  RecordSink* sink;
};

// Judges one record, handed over by its index; a fault stops the reading.
using RecordStep = Fault (*)(const uint8_t* bytes, uint32_t index, Judging& judging);

// Every record of an area, read in batches that fill a block.
Fault eachRecord(PackageSource& source, uint64_t offset, uint32_t count, uint32_t size,
                 uint32_t batch, Fault unreadable, RecordStep step, Judging& judging) {
  // The last batch may be short: 1000 entries are read as 480, 480 and 40. A count of 0 reads
  // nothing and passes.
  for (uint32_t first = 0; first < count; first += batch) {
    uint32_t n = count - first < batch ? count - first : batch;
    // The index is widened before multiplying, since an area offset can pass 32 bits; n * size
    // cannot, as the batch limits hold it to BufferSize.
    const uint8_t* bytes = source.bytesAt(offset + uint64_t{first} * size, n * size);
    if (!bytes) return unreadable;
    for (uint32_t i = 0; i < n; ++i) {
      // The bytes last only until the next bytesAt, so a step must decode what it needs and not
      // keep the pointer.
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
  if (judging.sink) judging.sink->setting(record);
  return Fault::None;
}

Fault entryFault(const FileEntry& entry, uint32_t codePage) {
  // Termination comes first, because the steps below treat both fields as text.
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
  layout->contentsEnd += entry.size;
  if (judging.sink) judging.sink->entry(entry);
  return Fault::None;
}

}  // namespace

void readPackageHeader(PackageSource& source, PackageLayout* layout) {
  *layout = PackageLayout{};
  // A file too short for a header leaves it at zeros, for which holdsPackageData is false.
  if (const uint8_t* bytes = source.bytesAt(HeaderOffset, HeaderSize)) {
    decodeHeader(bytes, &layout->header);
  }
}

Fault readPackageSettings(PackageSource& source, RecordSink* sink, PackageLayout* layout) {
  const PackageHeader& header = layout->header;
  uint32_t count = settingCount(header);
  // Tested before any read, so that a file cut short is told apart from one that fails to read.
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
  if (layout->codePageRecord && layout->codePage != Utf8CodePage) return Fault::CodePageNotUtf8;
  layout->contentsEnd = contentsOffset(header);
  Judging judging = {layout, sink};
  Fault fault = eachRecord(source, entriesOffset(header), count, FileEntrySize, EntriesBatch,
                           Fault::EntriesUnreadable, takeEntry, judging);
  if (fault != Fault::None) return fault;
  return layout->contentsEnd > source.size() ? Fault::ContentsPastEnd : Fault::None;
}

// The data area hashed from dataOffset to its end, a block at a time.
Fault checkPackageContents(PackageSource& source, const PackageLayout& layout) {
  // A package without a check record passes unhashed.
  if (layout.checkIndex < 0) return Fault::None;
  if (!layout.checkRead) return Fault::CheckUnreadable;
  DataAreaHash hash(settingValueOffset(static_cast<uint32_t>(layout.checkIndex)));
  // Covers settings, entries and contents alike up to contentsEnd, which readPackageEntries must
  // have set: left at 0, nothing would be hashed. Bytes beyond it do not count.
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
