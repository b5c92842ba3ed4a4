/*
 * Fetches a package's header and records from a byte source and gives a verdict with a reason in
 * words. The constructor reads the header and finds the first check and code page records; the
 * area sizes, record indexes and code page it keeps steer everything after. judge() then tests the
 * areas, the entries and the check in turn, passing along the end of the contents, which grows by
 * the size of each accepted entry. Areas are read in batches, so the package is not held whole,
 * while setting() and entry() fetch single records.
 */
#include "common/package_reader.h"

#include <string.h>

#include <utility>

#include "common/entry_rules.h"
#include "common/package_check.h"
#include "common/utf8.h"
#include "platform/code_page.h"
#include "platform/wide_text.h"

namespace {

// Records read in one go: as many as fill the stub's block buffer.
constexpr uint32_t BatchBytes = 262144;
// The shortest file that still holds a whole header.
constexpr uint64_t MinimumExecutable = HeaderOffset + sizeof(PackageHeader);

void settingFrom(const uint8_t* bytes, SettingRecord* out) {
  memcpy(out, bytes, SettingRecordSize);
}

// Takes the fields at their byte offsets; `bytes` must hold FileEntrySize bytes, which is why the
// results of the u32 calls need no test. The time comes in two halves: high 1 and low 2 give
// 4294967298.
void entryFrom(const uint8_t* bytes, FileEntry* out) {
  ByteView record(bytes, FileEntrySize);
  *out = FileEntry{};
  memcpy(out->name, bytes, PathRoom);
  memcpy(out->folder, bytes + PathRoom, PathRoom);
  uint32_t low = 0, high = 0;
  record.u32(520, &out->size);
  record.u32(528, &low);
  record.u32(532, &high);
  record.u32(536, &out->attributes);
  out->modified = static_cast<int64_t>(uint64_t{high} << 32 | low);
}

Judgement verdictOf(Verdict verdict, std::string reason) { return {verdict, std::move(reason)}; }

std::string entryReason(uint32_t index, const char* what) {
  // Indexes count from 0 but messages from 1, so index 0 reads "entry 1".
  return "entry " + std::to_string(index + 1) + " " + what;
}

// Why an entry the stub would refuse is refused, before its texts are decoded.
const char* fieldFault(const FileEntry& entry) {
  // Without a code page record entryTexts cuts an unterminated field at PathRoom and accepts it,
  // so this test has to come before it.
  if (!fieldTerminated(entry.name, PathRoom)) return "has a name without its end";
  if (!fieldTerminated(entry.folder, PathRoom)) return "has a folder without its end";
  return nullptr;
}

// Why a decoded entry is refused. The name is judged as decoded: a byte that
// reads as a separator may be half of a character in the package's code page.
const char* decodedFault(const FileEntry& entry, const std::string& name) {
  if (!bareEntryName(name.c_str())) return "has a name that is no plain file name";
  if (!storableTime(entry.modified)) return "has a time Windows cannot store";
  return nullptr;
}

// A field in UTF-8, converted as the stub converts it.
bool decodeText(uint32_t codePage, const char* field, std::string* out) {
  char16_t wide[2 * PathRoom];
  // The room is given in char16_t units, not bytes. On failure `out` keeps its old value.
  if (!platform::widen(field, codePage, wide, sizeof wide / sizeof wide[0])) return false;
  *out = encodeUtf8(wide);
  return true;
}

}  // namespace

bool MemorySource::read(uint64_t offset, void* out, size_t n) {
  const uint8_t* bytes = bytes_.at(offset, n);
  if (!bytes) return false;
  memcpy(out, bytes, n);
  return true;
}

const char* verdictName(Verdict verdict) {
  switch (verdict) {
    case Verdict::Ok:
      return "ok";
    case Verdict::NoCheck:
      return "no check";
    case Verdict::Damaged:
      return "damaged";
    case Verdict::Truncated:
      return "truncated";
    // Shares the return below the switch, so that every path out of the function returns a word.
    case Verdict::NotPackage:
      break;
  }
  return "not a package";
}

// Each early return leaves the header at zeros and executable_ false, so both counts are 0 and
// judge() answers NotPackage.
PackageReader::PackageReader(PackageSource& source) : source_(source) {
  uint8_t start[MinimumExecutable];
  if (source_.size() < MinimumExecutable || !source_.read(0, start, sizeof start)) return;
  if (start[0] != 'M' || start[1] != 'Z') return;
  executable_ = true;
  ByteView bytes(start, sizeof start);
  // `start` ends just past the header, so these three reads lie inside it.
  bytes.u32(HeaderOffset, &header_.dataOffset);
  bytes.u32(HeaderOffset + 4, &header_.settingsSize);
  bytes.u32(HeaderOffset + 8, &header_.entriesSize);
  findOwnRecords();
}

uint64_t PackageReader::contentsOffset() const {
  // Added in 64 bits: in 32 bits a dataOffset of 4294967295 and a settingsSize of 1 would wrap to
  // 0 and seem to lie in the file.
  return uint64_t{header_.dataOffset} + header_.settingsSize + header_.entriesSize;
}

bool PackageReader::recordsAt(uint64_t offset, uint32_t count, uint32_t size,
                              std::vector<uint8_t>* out) {
  // Replaces what `out` held. Callers keep `count` to one batch, which bounds the memory taken.
  out->resize(size_t{count} * size);
  return count == 0 || source_.read(offset, out->data(), out->size());
}

// The first "package/check" and "package/codepage" records, batch by batch.
void PackageReader::findOwnRecords() {
  uint32_t count = settingCount();
  // Without settings this holds whatever dataOffset says; judge() still compares the end of the
  // contents with the file's size.
  settingsInFile_ =
      count == 0 || uint64_t{header_.dataOffset} + header_.settingsSize <= source_.size();
  if (!settingsInFile_) return;
  const uint32_t batch = BatchBytes / SettingRecordSize;
  std::vector<uint8_t> bytes;
  std::vector<SettingRecord> records;
  for (uint32_t first = 0; first < count; first += batch) {
    uint32_t n = count - first < batch ? count - first : batch;
    if (!recordsAt(header_.dataOffset + uint64_t{first} * SettingRecordSize, n, SettingRecordSize,
                   &bytes)) {
      // judge() reports a failed read the same way as settings past the end, as Truncated.
      settingsInFile_ = false;
      return;
    }
    records.resize(n);
    for (uint32_t i = 0; i < n; ++i)
      settingFrom(&bytes[size_t{i} * SettingRecordSize], &records[i]);
    int32_t check = findSetting(records.data(), n, CheckKey);
    int32_t codePage = findSetting(records.data(), n, CodePageKey);
    // findSetting counts within the batch, so the batch's first index is added: a hit at 3 in a
    // batch that starts at 50 is record 53. An index already set stays, so the first record wins.
    if (checkIndex_ < 0 && check >= 0) checkIndex_ = static_cast<int32_t>(first) + check;
    if (codePageIndex_ < 0 && codePage >= 0) {
      codePageIndex_ = static_cast<int32_t>(first) + codePage;
      // An index with code page 0 marks a record that is there but cannot be read; entryTexts and
      // judge() both test for that pair.
      if (!parseCodePage(records[static_cast<size_t>(codePage)].value, &codePage_)) codePage_ = 0;
    }
  }
}

bool PackageReader::setting(uint32_t index, SettingRecord* out) {
  uint8_t bytes[SettingRecordSize];
  // Without this test an index just past the last record would read the bytes of the next area as
  // a setting.
  if (index >= settingCount()) return false;
  if (!source_.read(header_.dataOffset + uint64_t{index} * SettingRecordSize, bytes,
                    sizeof bytes)) {
    return false;
  }
  settingFrom(bytes, out);
  return true;
}

bool PackageReader::entry(uint32_t index, FileEntry* out) {
  uint8_t bytes[FileEntrySize];
  if (index >= entryCount()) return false;
  // Entries follow the settings area by its size in bytes, not by its count of whole records.
  uint64_t at =
      uint64_t{header_.dataOffset} + header_.settingsSize + uint64_t{index} * FileEntrySize;
  if (!source_.read(at, bytes, sizeof bytes)) return false;
  entryFrom(bytes, out);
  return true;
}

bool PackageReader::entryTexts(const FileEntry& entry, std::string* folder,
                               std::string* name) const {
  // Without a code page record this does not fail; strnlen keeps the copy inside a field that
  // lacks its NUL.
  if (codePageIndex_ < 0) {
    *folder =
        platform::programTextToUtf8(std::string(entry.folder, strnlen(entry.folder, PathRoom)));
    *name = platform::programTextToUtf8(std::string(entry.name, strnlen(entry.name, PathRoom)));
    return true;
  }
  // Decoding runs to the NUL, so both fields must have one. If only the name then fails to decode,
  // `folder` has already been written.
  if (!fieldTerminated(entry.folder, PathRoom) || !fieldTerminated(entry.name, PathRoom)) {
    return false;
  }
  return codePage_ != 0 && decodeText(codePage_, entry.folder, folder) &&
         decodeText(codePage_, entry.name, name);
}

// Goes from the cheap tests to the costly one: areas, entries, end of the contents, and last the
// hash over all the data.
Judgement PackageReader::judge() {
  if (!executable_) return verdictOf(Verdict::NotPackage, "not a Windows executable");
  if (!settingsInFile_) {
    return verdictOf(Verdict::Truncated, "the settings end past the end of the file");
  }
  uint64_t end = contentsOffset();
  if (entryCount() > 0 && end > source_.size()) {
    return verdictOf(Verdict::Truncated, "the entries end past the end of the file");
  }
  Judgement entries = judgeEntries(&end);
  if (entries.verdict != Verdict::Ok) return entries;
  // `end` now includes the entries' sizes: an end of 1000 in a file of 900 bytes is reported as
  // 100 bytes past the end.
  if (end > source_.size()) {
    return verdictOf(Verdict::Truncated, "the files' bytes end " +
                                             std::to_string(end - source_.size()) +
                                             " bytes past the end of the file");
  }
  // Reached only by a package without entries, since entryTexts fails on the first entry when the
  // code page is 0.
  if (codePageIndex_ >= 0 && codePage_ == 0) {
    return verdictOf(Verdict::Damaged, "the code page record cannot be read");
  }
  return judgeCheck(end);
}

// Every entry as the stub sees it; `end` grows by each entry's size.
Judgement PackageReader::judgeEntries(uint64_t* end) {
  // Stops at the first refused entry, with `end` grown only by those before it; judge() then
  // returns without using it.
  uint32_t count = entryCount();
  const uint32_t batch = BatchBytes / FileEntrySize;
  uint64_t start = uint64_t{header_.dataOffset} + header_.settingsSize;
  std::vector<uint8_t> bytes;
  for (uint32_t first = 0; first < count; first += batch) {
    uint32_t n = count - first < batch ? count - first : batch;
    if (!recordsAt(start + uint64_t{first} * FileEntrySize, n, FileEntrySize, &bytes)) {
      return verdictOf(Verdict::Truncated, "the entries cannot be read");
    }
    for (uint32_t i = 0; i < n; ++i) {
      FileEntry entry;
      entryFrom(&bytes[size_t{i} * FileEntrySize], &entry);
      if (const char* fault = fieldFault(entry)) {
        return verdictOf(Verdict::Damaged, entryReason(first + i, fault));
      }
      std::string folder, name;
      if (!entryTexts(entry, &folder, &name)) {
        return verdictOf(Verdict::Damaged,
                         entryReason(first + i, "has a name that is not valid in its code page"));
      }
      if (const char* fault = decodedFault(entry, name)) {
        return verdictOf(Verdict::Damaged, entryReason(first + i, fault));
      }
      *end += entry.size;
    }
  }
  return verdictOf(Verdict::Ok, std::string());
}

// The data area hashed from dataOffset to `end`, a block at a time.
Judgement PackageReader::judgeCheck(uint64_t end) {
  // Comes after all other tests, so NoCheck also says that areas and entries passed.
  if (checkIndex_ < 0) return verdictOf(Verdict::NoCheck, std::string());
  SettingRecord record;
  uint32_t expected = 0;
  // findOwnRecords kept only the index, so the record is read again for its value.
  if (!setting(static_cast<uint32_t>(checkIndex_), &record) ||
      !parseCheck(record.value, &expected)) {
    return verdictOf(Verdict::Damaged, "the check record cannot be read");
  }
  DataAreaHash hash(settingValueOffset(static_cast<uint32_t>(checkIndex_)));
  std::vector<uint8_t> block(BatchBytes);
  // 600000 bytes are hashed as 262144, 262144 and 75712. Bytes after `end` are not part of the
  // check.
  for (uint64_t at = header_.dataOffset; at < end;) {
    size_t n = end - at < BatchBytes ? static_cast<size_t>(end - at) : BatchBytes;
    if (!source_.read(at, block.data(), n)) {
      return verdictOf(Verdict::Truncated, "the files' bytes cannot be read");
    }
    hash.update(block.data(), n);
    at += n;
  }
  if (hash.digest() != expected) {
    return verdictOf(Verdict::Damaged, "the check does not match the contents");
  }
  return verdictOf(Verdict::Ok, std::string());
}
