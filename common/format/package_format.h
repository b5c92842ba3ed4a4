// Layout of an installation package, shared by the builder that writes it and
// the stub and the inspection commands that read it back, with the codec of its
// structures and the vocabulary of its settings. All integers little-endian,
// texts NUL-terminated and zero-padded inside their fields.
//
//   offset 0            the stub executable (its version resource rewritten)
//   offset 28           PackageHeader, inside the MS-DOS header (12 bytes)
//   dataOffset          settingsSize bytes of SettingRecord (50 each)
//   + settingsSize      entriesSize bytes of FileEntry (544 each)
//   + entriesSize       the files' bytes, in entry order, back to back
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "common/codec/branch_filters.h"

constexpr uint32_t HeaderOffset = 28;
constexpr uint32_t PathRoom = 260;  // 259 characters and a NUL

struct PackageHeader {
  uint32_t dataOffset;
  uint32_t settingsSize;
  uint32_t entriesSize;
};

constexpr uint32_t SettingKeyRoom = 30;
constexpr uint32_t SettingValueRoom = 20;

struct SettingRecord {
  char key[SettingKeyRoom];
  char value[SettingValueRoom];
};

struct FileEntry {
  char name[PathRoom];
  char folder[PathRoom];
  uint32_t size;
  uint32_t reserved1;
  int64_t modified;  // seconds since 1970-01-01 UTC
  uint32_t attributes;
  uint32_t reserved2;
};

// The byte form has no padding: each structure is its fields back to back.
static_assert(sizeof(PackageHeader) == 4 + 4 + 4, "header is 12 bytes");
static_assert(sizeof(SettingRecord) == SettingKeyRoom + SettingValueRoom, "record is 50 bytes");
static_assert(sizeof(FileEntry) == 2 * PathRoom + 4 + 4 + 8 + 4 + 4, "entry is 544 bytes");
static_assert(offsetof(FileEntry, modified) % 8 == 0, "the time is aligned as on Windows");

constexpr uint32_t HeaderSize = sizeof(PackageHeader);
constexpr uint32_t SettingRecordSize = sizeof(SettingRecord);
constexpr uint32_t FileEntrySize = sizeof(FileEntry);

// ---- codec -------------------------------------------------------------------
// Each structure from and to its byte form. Every host we build for is
// little-endian and, as the asserts above show, lays the structures out
// without padding: the byte form is the structure, and the codec a copy.

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the codec copies little-endian fields");

inline void decodeHeader(const uint8_t* bytes, PackageHeader* out) {
  memcpy(out, bytes, HeaderSize);
}
inline void encodeHeader(const PackageHeader& header, uint8_t* bytes) {
  memcpy(bytes, &header, HeaderSize);
}
inline void decodeSetting(const uint8_t* bytes, SettingRecord* out) {
  memcpy(out, bytes, SettingRecordSize);
}
inline void encodeSetting(const SettingRecord& record, uint8_t* bytes) {
  memcpy(bytes, &record, SettingRecordSize);
}
inline void decodeEntry(const uint8_t* bytes, FileEntry* out) { memcpy(out, bytes, FileEntrySize); }
inline void encodeEntry(const FileEntry& entry, uint8_t* bytes) {
  memcpy(bytes, &entry, FileEntrySize);
}

// ---- areas -------------------------------------------------------------------

inline uint32_t settingCount(const PackageHeader& h) { return h.settingsSize / SettingRecordSize; }
inline uint32_t entryCount(const PackageHeader& h) { return h.entriesSize / FileEntrySize; }
inline uint64_t entriesOffset(const PackageHeader& h) {
  return uint64_t{h.dataOffset} + h.settingsSize;
}
/// Where the first file's bytes begin.
inline uint64_t contentsOffset(const PackageHeader& h) { return entriesOffset(h) + h.entriesSize; }
/// Offset of the value field of setting `index`, counted from dataOffset.
inline uint64_t settingValueOffset(uint32_t index) {
  return uint64_t{index} * SettingRecordSize + offsetof(SettingRecord, value);
}

// ---- settings vocabulary -----------------------------------------------------
// The display records the description asks for, then the records a package
// carries about itself under "package/"; a stub that looks up only the
// "interface/" keys never sees those. The words a display record may hold
// also stand in a list, ending in null, for the builder to check them by.

inline constexpr char ProgressKey[] = "interface/progress";
inline constexpr char ColorKey[] = "interface/color";
inline constexpr char CheckKey[] = "package/check";
inline constexpr char CodePageKey[] = "package/codepage";

inline constexpr char ProgressBar[] = "bar";
inline constexpr char ProgressPercent[] = "percent";
inline constexpr const char* ProgressWords[] = {ProgressBar, ProgressPercent, nullptr};
inline constexpr char ColorRed[] = "red";
inline constexpr char ColorGreen[] = "green";
inline constexpr char ColorBlue[] = "blue";
inline constexpr const char* ColorWords[] = {ColorRed, ColorGreen, ColorBlue, nullptr};

// What a package does beyond extracting, each record written only when its
// description asks for it. A text longer than a value field is cut into
// pieces of PieceRoom bytes, one record each, back to back in order.
constexpr char ExtractKey[] = "package/extract";  // the installer's folder, as written
constexpr char RunKey[] = "package/run";          // the command line to start at the end
constexpr char TemporaryKey[] = "package/temporary";
constexpr char SwitchesKey[] = "package/switches";
constexpr char PlacesKey[] = "package/places";
constexpr char YesValue[] = "yes";  // the value of the three above
constexpr uint32_t PieceRoom = SettingValueRoom - 1;

// ---- compressed contents -----------------------------------------------------
// With "package/compression" = "lzma2-x86" the contents area no longer holds
// the files' bytes as they are: it begins with a block table, then the packed
// blocks back to back. The files' bytes, in entry order, form one stream cut
// into blocks that each decode on their own, so several can decode at once.
//
//   contentsOffset      BlockTableHeader (8 bytes)
//   + 8                 blockCount BlockRecord (24 each)
//   + 8 + 24 * count    the packed blocks, in order, without gaps

struct BlockTableHeader {
  uint32_t blockCount;
  uint32_t reserved;  // 0
};

enum BlockMethod : uint8_t {
  BlockStored = 0,    // the bytes as they are: packedSize == unpackedSize
  BlockLzma2 = 1,     // one raw LZMA2 stream, ending with its end marker
  BlockX86Lzma2 = 2,  // the same, of the bytes after the x86 branch filter
};

/// What a method is: the judgement, the decoder and the packer know the
/// methods by this table alone.
struct BlockMethodRow {
  bool lzma2;      // an LZMA2 stream with its dictionary; false: the bytes as they are
  uint8_t filter;  // the branch filter its bytes went through first (branch_filters.h)
};

/// A row a method, at its number.
inline constexpr BlockMethodRow BlockMethods[] = {
    {false, NoFilter},    // BlockStored
    {true, NoFilter},     // BlockLzma2
    {true, XzFilterX86},  // BlockX86Lzma2
};
constexpr uint32_t BlockMethodCount = sizeof BlockMethods / sizeof BlockMethods[0];

/// The LZMA2 method whose bytes go through `filter` first.
constexpr BlockMethod lzma2Method(uint8_t filter) {
  for (uint32_t i = 0; i < BlockMethodCount; ++i) {
    if (BlockMethods[i].lzma2 && BlockMethods[i].filter == filter) return BlockMethod(i);
  }
  return BlockStored;
}
static_assert(!BlockMethods[BlockStored].lzma2 && lzma2Method(NoFilter) == BlockLzma2 &&
                  lzma2Method(XzFilterX86) == BlockX86Lzma2,
              "each method's row at its number");

struct BlockRecord {
  uint64_t offset;  // of the packed bytes, from contentsOffset
  uint32_t packedSize;
  uint32_t unpackedSize;  // 1 .. MaxBlockSize
  uint8_t method;         // a BlockMethod
  uint8_t dictionary;     // the LZMA2 dictionary property; 0 when stored
  uint8_t reserved[6];    // 0
};

static_assert(sizeof(BlockTableHeader) == 8, "block table header is 8 bytes");
static_assert(sizeof(BlockRecord) == 8 + 4 + 4 + 1 + 1 + 6, "block record is 24 bytes");

constexpr uint32_t BlockTableHeaderSize = sizeof(BlockTableHeader);
constexpr uint32_t BlockRecordSize = sizeof(BlockRecord);
/// A block decodes whole into memory on the target, a 32-bit process.
constexpr uint32_t MaxBlockSize = 128u << 20;
/// An LZMA2 block decodes in place, in this many bytes (a multiple of 16,
/// as a dictionary's size): its packed bytes at their end, its output growing
/// from their start, and every chunk's output ends where the chunk's data
/// (after its header) begins, or before. Beyond the output that takes one
/// chunk's data (at most 64 KiB), the end marker, and what the later chunks
/// take over their output: liblzma's, below 6 bytes each, are copied (3 bytes
/// over) when they would not shrink, and all but the last unpack to some
/// 60 KiB or more.
constexpr uint32_t inPlaceSize(uint32_t unpackedSize) {
  return ((unpackedSize + unpackedSize / 8192 + 15) & ~15u) + (64u << 10) + 64;
}

inline void decodeBlockTableHeader(const uint8_t* bytes, BlockTableHeader* out) {
  memcpy(out, bytes, BlockTableHeaderSize);
}
inline void encodeBlockTableHeader(const BlockTableHeader& header, uint8_t* bytes) {
  memcpy(bytes, &header, BlockTableHeaderSize);
}
inline void decodeBlockRecord(const uint8_t* bytes, BlockRecord* out) {
  memcpy(out, bytes, BlockRecordSize);
}
inline void encodeBlockRecord(const BlockRecord& record, uint8_t* bytes) {
  memcpy(bytes, &record, BlockRecordSize);
}
// ---- compression values --------------------------------------------------------
// A "package/compression" value names a block table whose blocks use some of
// the methods. The judgement refuses another value, or a block of another
// method; the builder packs with these methods alone.

inline constexpr char CompressionKey[] = "package/compression";
inline constexpr char CompressionLzma2[] = "lzma2-x86";           // an earlier sfxkit's, still read
inline constexpr char CompressionLzma2Entries[] = "lzma2-x86-2";  // the entries packed too

struct CompressionRow {
  const char* value;   // of the record
  uint8_t methods;     // a bit per BlockMethod its blocks may use
  bool packedEntries;  // the entry area holds the packed entry table (below)
};

constexpr uint8_t methodBit(BlockMethod method) { return static_cast<uint8_t>(1u << method); }
constexpr uint8_t ContentsMethods =
    methodBit(BlockStored) | methodBit(BlockLzma2) | methodBit(BlockX86Lzma2);

inline constexpr CompressionRow Compressions[] = {
    {CompressionLzma2, ContentsMethods, false},
    {CompressionLzma2Entries, ContentsMethods, true},
};

// The builder stores a block that does not shrink and packs one without a
// filter of its value's methods with LZMA2 alone: every value takes both.
constexpr bool everyValueStoresAndPacks() {
  constexpr uint32_t both = methodBit(BlockStored) | methodBit(BlockLzma2);
  for (const CompressionRow& row : Compressions) {
    if ((row.methods & both) != both) return false;
  }
  return true;
}
static_assert(everyValueStoresAndPacks(), "every compression value stores and packs with LZMA2");
static_assert(BlockMethodCount <= 8, "a method is a bit of a mask");

/// The row of `value`, a record's value field or a shorter text; null when no
/// row has it.
inline const CompressionRow* compressionRow(const char* value) {
  for (const CompressionRow& row : Compressions) {
    size_t i = 0;
    while (i < SettingValueRoom && value[i] == row.value[i] && row.value[i]) ++i;
    if (i < SettingValueRoom && value[i] == row.value[i]) return &row;
  }
  return nullptr;
}

// ---- packed entry table -------------------------------------------------------
// Where the compression value says so, the entry area (entriesSize bytes at
// entriesOffset, as the header has always said) holds the entries packed:
//
//   entriesOffset       BlockRecord (24 bytes): offset 24, its packed bytes
//                       right after it; packedSize = entriesSize - 24;
//                       unpackedSize = 544 * the entry count; method stored
//                       or LZMA2, and their rules as for a block
//   + 24                the packed bytes: the FileEntry records back to back
//
// The block table follows at contentsOffset, as ever: the header still says
// how much the stub reads before it can judge every entry.

constexpr uint8_t EntryTableMethods = methodBit(BlockStored) | methodBit(BlockLzma2);

/// Where the first packed block begins, from contentsOffset.
inline uint64_t packedBlocksOffset(uint32_t blockCount) {
  return BlockTableHeaderSize + uint64_t{blockCount} * BlockRecordSize;
}
