/*
 * Judges a package once, in the constructor, and then serves its records from what that judgement
 * found. The layout gives the offsets for settings and plain entries, while a packed entry table
 * is unpacked into memory and read from there. decodeBlocks() can add a fault afterwards, so it
 * has to run before judge(), which only turns the stored state into a verdict and a reason.
 */
#include "builder/inspect/package_reader.h"

#include <stdlib.h>

#include "base/utf8.h"
#include "base/windows_1252.h"
#include "builder/pe/pe_checksum.h"
#include "common/file_operations.h"
#include "common/format/block_decoder.h"
#include "common/format/entry_rules.h"
#include "common/format/package_check.h"
#include "platform/wide_text.h"

namespace {

// A file too short to hold the whole header is not looked at further and counts as no executable.
constexpr uint64_t MinimumExecutable = HeaderOffset + HeaderSize;

// A field in UTF-8, converted as the stub converts it.
bool decodeText(uint32_t codePage, const char* field, std::string* out) {
  char16_t wide[2 * PathRoom];
  // No length is passed for `field`, so the caller has to make sure first that it ends in a NUL,
  // as entryTexts does.
  if (!platform::widen(field, codePage, wide, sizeof wide / sizeof wide[0])) return false;
  *out = encodeUtf8(wide);
  return true;
}

// A field up to its NUL or its end, each byte a character of Windows-1252.
std::string windows1252Text(const char (&field)[PathRoom]) {
  std::u16string wide;
  for (size_t i = 0; i < PathRoom && field[i]; ++i) {
    wide += fromWindows1252(static_cast<unsigned char>(field[i]));
  }
  return encodeUtf8(wide);
}

bool outsideAscii(const char (&field)[PathRoom]) {
  for (size_t i = 0; i < PathRoom && field[i]; ++i) {
    if (static_cast<unsigned char>(field[i]) >= 0x80) return true;
  }
  return false;
}

// Whether the PE checksum field holds the checksum of the whole file. The
// stub does not check itself: this is how damage to the executable region,
// which no check record covers, shows. A field of 0 claims no checksum.
bool checksumHolds(PackageSource& source) {
  constexpr uint32_t HeadRoom = 4096;
  uint64_t size = source.size();
  uint32_t head = size < HeadRoom ? static_cast<uint32_t>(size) : HeadRoom;
  const uint8_t* start = source.bytesAt(0, head);
  uint32_t field = 0;
  if (!start || !peChecksumOffset(start, head, &field)) return true;
  // Puts the little-endian field together: bytes 78 56 34 12 give 0x12345678. The top byte is made
  // unsigned before its shift, so that 0x80 and above do not run into an int's sign bit. The value
  // is taken now because the reads below may reuse the buffer behind `start`.
  uint32_t stored =
      static_cast<uint32_t>(start[field] | start[field + 1] << 8 | start[field + 2] << 16 |
                            static_cast<uint32_t>(start[field + 3]) << 24);
  if (stored == 0) return true;
  PeChecksum sum;
  for (uint64_t at = 0; at < size;) {
    // Reading in pieces of at most BufferSize keeps a large package out of memory; the last piece
    // is whatever remains.
    uint32_t n = size - at < BufferSize ? static_cast<uint32_t>(size - at) : BufferSize;
    const uint8_t* bytes = source.bytesAt(at, n);
    if (!bytes) return false;
    // The sum has to leave out its own field, which may lie anywhere in a piece, so the field's
    // offset and the piece's are both passed.
    sum.addAround(field, at, bytes, n);
    at += n;
  }
  return sum.value(size) == stored;
}

// The number a fault's reason shows.
uint64_t shownNumber(FaultNumber number, const PackageLayout& layout, uint64_t size) {
  switch (number) {
    case FaultNumber::Entry:
      // Indexes count from 0 and the reasons from 1, so index 0 shows as 1. Widening first keeps
      // the largest 32-bit index from wrapping to 0.
      return uint64_t{layout.faultEntry} + 1;
    case FaultNumber::Block:
      return uint64_t{layout.faultBlock} + 1;
    case FaultNumber::CodePage:
      return layout.codePage;
    case FaultNumber::Overrun:
      // The bytes the file falls short by: contents that should end at 1200 in a file of 1000 give
      // 200.
      return layout.contentsEnd - size;
    case FaultNumber::None:
      break;
  }
  return 0;
}

// The verdict and reason of the judgement's outcome.
Judgement shown(Fault fault, const PackageLayout& layout, uint64_t size) {
  if (fault == Fault::None) {
    // A negative checkIndex means that no check record was found.
    return {layout.checkIndex < 0 ? Verdict::NoCheck : Verdict::Ok, std::string()};
  }
  const FaultRow& row = FaultTable[static_cast<size_t>(fault)];
  std::string reason = row.reason;
  // A "#" in the table's reason marks where the number goes; a reason without one is shown as it
  // stands.
  size_t at = reason.find('#');
  if (at != std::string::npos) {
    reason.replace(at, 1, std::to_string(shownNumber(row.number, layout, size)));
  }
  return {row.verdict == FaultVerdict::Truncated ? Verdict::Truncated : Verdict::Damaged, reason};
}

}  // namespace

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
    case Verdict::NotPackage:
      break;
  }
  return "not a package";
}

PackageReader::PackageReader(PackageSource& source) : source_(source) {
  const uint8_t* start = source_.size() < MinimumExecutable ? nullptr : source_.bytesAt(0, 2);
  executable_ = start && start[0] == 'M' && start[1] == 'Z';
  Blocks sink;
  sink.list = &blocks_;
  if (executable_) fault_ = judgePackage(source_, &sink, &layout_);
  // A packed table is read again whole: the judgement hands over the
  // entries only up to a fault.
  uint8_t* table = nullptr;
  uint32_t count = 0;
  // packedEntries() reads the layout that judgePackage has just filled, so this cannot move above
  // that call.
  if (executable_ && packedEntries() &&
      unpackEntryTable(source_, layout_.header, &table, &count) == Fault::None) {
    // Copied so that the vector owns the records. When unpacking fails the vector stays empty, and
    // entryCount() is then 0 for a packed table.
    table_.assign(table, table + size_t{count} * FileEntrySize);
  }
  free(table);
  // Summing reads the whole file, so it is done only when nothing else is wrong. In the other
  // cases the checksum counts as holding, which lets judge() report the earlier finding.
  checksumHolds_ = !executable_ || fault_ != Fault::None || checksumHolds(source_);
}

bool PackageReader::setting(uint32_t index, SettingRecord* out) {
  if (index >= settingCount()) return false;
  const uint8_t* bytes = source_.bytesAt(
      layout_.header.dataOffset + uint64_t{index} * SettingRecordSize, SettingRecordSize);
  if (!bytes) return false;
  decodeSetting(bytes, out);
  return true;
}

bool PackageReader::entry(uint32_t index, FileEntry* out) {
  // For a packed table this test is all that keeps the pointer below inside `table_`, since
  // entryCount() is worked out from that vector's size.
  if (index >= entryCount()) return false;
  if (packedEntries()) {
    decodeEntry(table_.data() + size_t{index} * FileEntrySize, out);
    return true;
  }
  const uint8_t* bytes = source_.bytesAt(
      entriesOffset(layout_.header) + uint64_t{index} * FileEntrySize, FileEntrySize);
  if (!bytes) return false;
  decodeEntry(bytes, out);
  return true;
}

// Without a code page record this always succeeds, even for fields that fill their room without a
// NUL. With one, both fields must end in a NUL and the code page must be UTF-8. On false the
// outputs are not to be used: the folder may already be set when the name fails.
bool PackageReader::entryTexts(const FileEntry& entry, std::string* folder,
                               std::string* name) const {
  if (!layout_.codePageRecord) {
    *folder = windows1252Text(entry.folder);
    *name = windows1252Text(entry.name);
    return true;
  }
  if (!fieldTerminated(entry.folder, PathRoom) || !fieldTerminated(entry.name, PathRoom)) {
    return false;
  }
  return layout_.codePage == platform::Utf8CodePage &&
         decodeText(layout_.codePage, entry.folder, folder) &&
         decodeText(layout_.codePage, entry.name, name);
}

bool PackageReader::readAsWindows1252(const FileEntry& entry) const {
  return !layout_.codePageRecord && (outsideAscii(entry.folder) || outsideAscii(entry.name));
}

uint64_t PackageReader::packedSize() const {
  uint64_t size = 0;
  for (const BlockRecord& block : blocks_) size += block.packedSize;
  return size;
}

void PackageReader::decodeBlocks() {
  // A fault already found is kept, not replaced by one from a block. For a stored package the
  // block list is empty and the loop does nothing.
  if (!executable_ || fault_ != Fault::None || !checksumHolds_) return;
  BlockDecoder decoder;
  std::vector<uint8_t> buffer;
  uint64_t contents = contentsOffset();
  for (uint32_t i = 0; i < blocks_.size(); ++i) {
    const BlockRecord& block = blocks_[i];
    // The packed bytes are read into the same buffer they are decoded in, so it needs the room
    // inPlaceSize() gives and not just the unpacked size. Reusing it means that one block at a
    // time is held.
    buffer.resize(inPlaceSize(block.unpackedSize));
    Fault fault = readPackedBlock(source_, contents, block, buffer.data());
    if (fault == Fault::None && !decodeBlock(block, buffer.data(), decoder)) {
      fault = Fault::BlockUndecodable;
    }
    if (fault != Fault::None) {
      // Set together with the fault, because the reason may name the block: index 2 is shown as 3.
      layout_.faultBlock = i;
      fault_ = fault;
      return;
    }
  }
}

// The order matters: the header says nothing until the file is known to be an executable. Testing
// the checksum ahead of `fault_` hides no fault, since it can fail only when the constructor found
// none, and decodeBlocks() then leaves `fault_` alone.
Judgement PackageReader::judge() const {
  if (!executable_) return {Verdict::NotPackage, "not a Windows executable"};
  // The stub alone, or any executable that is none of ours.
  if (!holdsPackageData(layout_.header)) return {Verdict::NotPackage, "no package data"};
  if (!checksumHolds_) return {Verdict::Damaged, "the executable's PE checksum does not match"};
  return shown(fault_, layout_, source_.size());
}
