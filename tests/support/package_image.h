// Test-only: packages laid out by hand, for what the builder never writes or
// does not let a test choose: a name with "..", a device name, a field
// without its NUL, bytes after the records, times and attributes of its own.
// A test that spoils a sound package starts from buildPackage() instead.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "common/format/package_format.h"

namespace testing_support {

struct PackedFile {
  std::string name;
  std::string folder;
  std::string bytes;
  int64_t modified = 1700000000;
  uint32_t attributes = 0x20;
};

/// A block of compressed contents: its record (the offset filled in by
/// placeBlocks) and its packed bytes.
struct ImageBlock {
  BlockRecord record = {};
  std::string packed;
};

/// A block holding `bytes` as a raw LZMA2 stream of uncompressed chunks:
/// valid, and made the same way on every platform.
ImageBlock copiedBlock(const std::string& bytes);
/// A block holding `bytes` as they are (BlockStored).
ImageBlock storedBlock(const std::string& bytes);

/// `bytes` cut into blocks of `size` (the last one shorter), each made by `make`.
std::vector<ImageBlock> cutIntoBlocks(const std::string& bytes, size_t size,
                                      ImageBlock (*make)(const std::string&));

struct PackageImage {
  std::vector<SettingRecord> settings;
  std::vector<PackedFile> files;
  uint32_t executableSize = 64;  // stand-in for the stub's executable
  uint32_t settingsPadding = 0;  // stray bytes after the records, counted in settingsSize
  uint32_t entriesPadding = 0;
  bool checked = false;  // a "package/check" record after the others, of the bytes as laid out
  // With a compression value, a "package/compression" record before the
  // check, and the block table and `blocks` in place of the files' bytes.
  std::string compression;
  std::vector<ImageBlock> blocks;
  // With CompressionLzma2Entries, the entry area holds this table, its
  // record at offset 0: the entries' records as copiedBlock packs them
  // (offset 24) unless a test sets it.
  bool ownEntryTable = false;
  ImageBlock entryTable;

  /// Compressed as the builder did it, "lzma2-x86", the offsets in order.
  void compress(std::vector<ImageBlock> packed);
  /// Compressed as the builder does it: "lzma2-x86-2", the entries packed too.
  void compressWithEntries(std::vector<ImageBlock> packed);
  /// Sets each block's offset to follow the one before, from the table's end.
  void placeBlocks();
  /// All files' bytes in entry order, as the blocks must unpack them.
  std::string contents() const;
  /// The entries' records, 544 bytes each.
  std::string entryRecords() const;
  /// The entry area: the records, or the packed table; then the padding.
  std::string entryArea() const;

  void set(const std::string& key, const std::string& value);
  /// The package file's bytes.
  std::string bytes() const;
  /// Where the data area starts in bytes(), the first entry and the first file's bytes.
  size_t dataOffset() const { return executableSize; }
  size_t entriesOffset() const;
  size_t contentsOffset() const;
};

/// The entry the image holds for `file`.
FileEntry entryOf(const PackedFile& file);

}  // namespace testing_support
