// What a package must pass before anything is written: its areas lie in the
// file, every entry can be written (by the entry rules, its names decoded in
// the package's code page), a compressed package's block table holds together
// and the data area matches its check. Whether each block decodes shows only
// when it is decoded. The stub and
// the builder's inspection commands judge through this one routine and differ
// only in how they fetch bytes and how they show the verdict.
#pragma once

#include <stdint.h>

#include "common/format/package_faults.h"
#include "common/format/package_format.h"
#include "common/format/package_source.h"

/// Where a package's parts are, as far as a judgement got.
struct PackageLayout {
  PackageHeader header = {};  // zeros when the file cannot hold one
  bool codePageRecord = false;
  bool codePageRead = true;  // false when the record holds no code page number
  uint32_t codePage =
      0;  // of the names: Utf8CodePage by a record, 0 without: the target's ANSI code page
  int32_t checkIndex = -1;  // the first "package/check" record; -1 without one
  bool checkRead = false;   // its value is a check text, the hash in `check`
  uint32_t check = 0;
  bool compressed = false;                      // a "package/compression" record
  const CompressionRow* compression = nullptr;  // ... and the row of its value
  uint32_t entryCount = 0;                      // of a packed entry table, once read
  uint64_t unpackedSize = 0;                    // the entries' bytes
  uint32_t blockCount = 0;                      // of a compressed package
  uint32_t largestBlock = 0;                    // the most bytes a block unpacks to
  uint64_t contentsEnd = 0;  // just past the last file's bytes, or the last block
  uint32_t faultEntry = 0;   // the entry a fault of an entry is about
  uint32_t faultBlock = 0;   // the block a fault of a block is about
};

/// False for a header of zeros: the stub alone, which the builder never
/// writes as a package; the stub run so extracts nothing, and says nothing.
inline bool holdsPackageData(const PackageHeader& header) {
  return header.dataOffset != 0 || header.settingsSize != 0 || header.entriesSize != 0;
}

/// Receives the records in order as the judgement reads them.
class RecordSink {
 public:
  virtual void setting(const SettingRecord& record) = 0;
  virtual void entry(const FileEntry& entry) = 0;
  /// Each block record of a compressed package, once the entries are read.
  virtual void block(const BlockRecord&) {}
};

/// The judgement's steps, in the order judgePackage takes them; the stub takes
/// them one by one, choosing its display between the settings and the entries.
/// Each hands the records it reads to `sink` when given and stops at its first
/// fault.
/// The header at offset 28; zeros when the file cannot hold one. Starts `layout` afresh.
void readPackageHeader(PackageSource& source, PackageLayout* layout);
/// Every settings record, noting the package's own.
Fault readPackageSettings(PackageSource& source, RecordSink* sink, PackageLayout* layout);
/// That the entries lie in the file and the code page reads, then every entry
/// by the entry rules, then a compressed package's block table, then that the
/// files' bytes (or the blocks) lie in the file.
Fault readPackageEntries(PackageSource& source, RecordSink* sink, PackageLayout* layout);
/// With a check record, the hash of the data area against it.
Fault checkPackageContents(PackageSource& source, const PackageLayout& layout);

/// The packed entry table (package_format.h) of the package of `header`:
/// its record judged, its bytes decoded into `*table`, the FileEntry
/// records back to back, their number in `*count` (0 on a fault). `*table`
/// is left as it was (the caller sets it null) until it is allocated; the
/// caller frees it (malloc's) whatever the fault. Ends the program
/// with "Not enough memory" when the table does not fit.
Fault unpackEntryTable(PackageSource& source, const PackageHeader& header, uint8_t** table,
                       uint32_t* count);

/// All the steps: the whole judgement of a package.
Fault judgePackage(PackageSource& source, RecordSink* sink, PackageLayout* layout);
