// Reads an installation package as untrusted bytes, record by record at its
// offsets (a package of 1 GiB is never held whole), and shows the verdict of
// the judgement the stub passes every package through before it writes.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "common/format/package_format.h"
#include "common/format/package_judgement.h"
#include "common/format/package_source.h"

enum class Verdict {
  Ok,          // the check record is there and matches
  NoCheck,     // sound as far as the stub can tell, but without a check record
  Damaged,     // the stub refuses it: bad entry, bad record, the check differs;
               // or its executable region does not match the PE checksum
  Truncated,   // the file ends before what its header or entries promise
  NotPackage,  // not a Windows executable at all, or one without package data
};

struct Judgement {
  Verdict verdict;
  std::string reason;  // empty for Ok and NoCheck
};

/// The word a verdict is listed as: "ok", "no check", "damaged", ...
const char* verdictName(Verdict verdict);

class PackageReader {
 public:
  /// Reads through `source`, which must outlive the reader, and judges the
  /// package at once.
  explicit PackageReader(PackageSource& source);

  uint32_t settingCount() const { return ::settingCount(layout_.header); }
  uint32_t entryCount() const {
    return packedEntries() ? static_cast<uint32_t>(table_.size() / FileEntrySize)
                           : ::entryCount(layout_.header);
  }
  /// Where the first file's bytes begin.
  uint64_t contentsOffset() const { return ::contentsOffset(layout_.header); }

  /// Record `index`; false when it does not lie in the file.
  bool setting(uint32_t index, SettingRecord* out);
  /// Entry `index`; false when it does not lie in the file.
  bool entry(uint32_t index, FileEntry* out);

  /// The entry's folder and name in UTF-8, decoded from the package's code
  /// page, UTF-8. A package without one holds names in the code page of the
  /// machine that built it, which it does not tell: they are read as
  /// Windows-1252. False when they do not decode.
  bool entryTexts(const FileEntry& entry, std::string* folder, std::string* name) const;
  /// True when entryTexts reads the entry's bytes outside ASCII as Windows-1252.
  bool readAsWindows1252(const FileEntry& entry) const;

  /// The verdict with its reason.
  Judgement judge() const;

  /// Where the judgement found the package's parts.
  const PackageLayout& layout() const { return layout_; }
  /// The block table of a compressed package; empty for a stored one.
  const std::vector<BlockRecord>& blocks() const { return blocks_; }
  /// The bytes the blocks take packed, without their table.
  uint64_t packedSize() const;
  /// Decodes every block of a sound compressed package, one at a time: each
  /// must decode to exactly its size, or the verdict becomes "damaged".
  void decodeBlocks();

 private:
  struct Blocks : RecordSink {
    void setting(const SettingRecord&) override {}
    void entry(const FileEntry&) override {}
    void block(const BlockRecord& block) override { list->push_back(block); }
    std::vector<BlockRecord>* list;
  };

  bool packedEntries() const { return layout_.compression && layout_.compression->packedEntries; }

  PackageSource& source_;
  std::vector<BlockRecord> blocks_;
  std::vector<uint8_t> table_;  // a packed entry table's records, once it decoded
  bool executable_ = false;
  bool checksumHolds_ = true;  // the PE checksum, judged once the rest is sound
  Fault fault_ = Fault::None;
  PackageLayout layout_;
};
