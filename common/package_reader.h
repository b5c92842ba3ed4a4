// Reads an installation package as untrusted bytes, record by record at its
// offsets (a package of 1 GiB is never held whole), and judges it by the rules
// the stub applies before it writes anything: the areas lie in the file, every
// entry can be written, the names decode in the package's code page and the
// data area matches its check.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "common/byte_view.h"
#include "common/package_format.h"

/// The bytes of one package.
class PackageSource {
 public:
  virtual ~PackageSource() = default;
  /// Length of the package in bytes.
  virtual uint64_t size() const = 0;
  /// Exactly `n` bytes at `offset` into `out`; false when they do not all lie
  /// inside the package or cannot be read.
  virtual bool read(uint64_t offset, void* out, size_t n) = 0;
};

/// A package held in memory, for tests and fuzzing; it does not own the bytes.
class MemorySource : public PackageSource {
 public:
  MemorySource(const uint8_t* data, size_t size) : bytes_(data, size) {}
  uint64_t size() const override { return bytes_.size(); }
  bool read(uint64_t offset, void* out, size_t n) override;

 private:
  ByteView bytes_;
};

enum class Verdict {
  Ok,          // the check record is there and matches
  NoCheck,     // sound as far as the stub can tell, but without a check record
  Damaged,     // the stub refuses it: bad entry, bad record, the check differs
  Truncated,   // the file ends before what its header or entries promise
  NotPackage,  // not a Windows executable at all
};

struct Judgement {
  Verdict verdict;
  std::string reason;  // empty for Ok and NoCheck
};

/// The word a verdict is listed as: "ok", "no check", "damaged", ...
const char* verdictName(Verdict verdict);

class PackageReader {
 public:
  /// Reads through `source`, which must outlive the reader. Reads the header
  /// and the package's own records at once.
  explicit PackageReader(PackageSource& source);

  /// False when the bytes are not a Windows executable.
  bool isExecutable() const { return executable_; }
  uint32_t settingCount() const { return header_.settingsSize / SettingRecordSize; }
  uint32_t entryCount() const { return header_.entriesSize / FileEntrySize; }
  /// Where the first file's bytes begin.
  uint64_t contentsOffset() const;

  /// Record `index`; false when it does not lie in the file.
  bool setting(uint32_t index, SettingRecord* out);
  /// Entry `index`; false when it does not lie in the file.
  bool entry(uint32_t index, FileEntry* out);
  /// `n` bytes of the contents area at `offset` (absolute).
  bool contents(uint64_t offset, void* out, size_t n) { return source_.read(offset, out, n); }

  /// The entry's folder and name in UTF-8, decoded from the package's code
  /// page. A package without one holds names in the code page of the machine
  /// that built it, taken to be ours (on POSIX: the bytes as they are). False
  /// when they do not decode.
  bool entryTexts(const FileEntry& entry, std::string* folder, std::string* name) const;

  /// Reads the whole package once and gives the verdict with its reason.
  Judgement judge();

 private:
  void findOwnRecords();
  bool recordsAt(uint64_t offset, uint32_t count, uint32_t size, std::vector<uint8_t>* out);
  Judgement judgeEntries(uint64_t* end);
  Judgement judgeCheck(uint64_t end);

  PackageSource& source_;
  PackageHeader header_ = {};
  bool executable_ = false;
  bool settingsInFile_ = false;
  int32_t checkIndex_ = -1;
  int32_t codePageIndex_ = -1;
  uint32_t codePage_ = 0;
};
