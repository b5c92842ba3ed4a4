#include "tests/support/package_image.h"

#include <string.h>

#include <algorithm>
#include <utility>

#include "common/format/package_check.h"

namespace testing_support {
namespace {

template <typename Record>
void appendRecord(std::string* bytes, const Record& record) {
  bytes->append(reinterpret_cast<const char*>(&record), sizeof record);
}

}  // namespace

// Text longer than its field is cut, and text that fills it leaves no NUL; shorter text is
// followed by zeros from the cleared record.
void PackageImage::set(const std::string& key, const std::string& value) {
  SettingRecord record = {};
  memcpy(record.key, key.data(), std::min(key.size(), sizeof record.key));
  memcpy(record.value, value.data(), std::min(value.size(), sizeof record.value));
  settings.push_back(record);
}

FileEntry entryOf(const PackedFile& file) {
  FileEntry entry = {};
  memcpy(entry.name, file.name.data(), std::min(file.name.size(), sizeof entry.name));
  memcpy(entry.folder, file.folder.data(), std::min(file.folder.size(), sizeof entry.folder));
  entry.size = static_cast<uint32_t>(file.bytes.size());
  entry.modified = file.modified;
  entry.attributes = file.attributes;
  return entry;
}

// Empty input gives a stream of just the end marker, so packedSize is then 1 and unpackedSize 0.
ImageBlock copiedBlock(const std::string& bytes) {
  ImageBlock block;
  block.record.method = BlockLzma2;
  block.record.dictionary = 16;  // 1 MiB
  block.record.unpackedSize = static_cast<uint32_t>(bytes.size());
  // Chunks of at most 64 KiB, the first resetting the dictionary, then the end marker.
  for (size_t at = 0; at < bytes.size(); at += 65536) {
    std::string piece = bytes.substr(at, 65536);
    block.packed += static_cast<char>(at == 0 ? 0x01 : 0x02);
    // The chunk header holds the size less one, high byte first: a full piece of 65536 bytes is
    // written as 0xFF 0xFF.
    block.packed += static_cast<char>((piece.size() - 1) >> 8);
    block.packed += static_cast<char>((piece.size() - 1) & 0xFF);
    block.packed += piece;
  }
  block.packed += '\0';
  block.record.packedSize = static_cast<uint32_t>(block.packed.size());
  return block;
}

ImageBlock storedBlock(const std::string& bytes) {
  ImageBlock block;
  block.record.method = BlockStored;
  block.record.unpackedSize = block.record.packedSize = static_cast<uint32_t>(bytes.size());
  block.packed = bytes;
  return block;
}

std::vector<ImageBlock> cutIntoBlocks(const std::string& bytes, size_t size,
                                      ImageBlock (*make)(const std::string&)) {
  std::vector<ImageBlock> blocks;
  for (size_t at = 0; at < bytes.size(); at += size) blocks.push_back(make(bytes.substr(at, size)));
  return blocks;
}

void PackageImage::compress(std::vector<ImageBlock> packed) {
  compression = CompressionLzma2;
  blocks = std::move(packed);
  placeBlocks();
}

void PackageImage::compressWithEntries(std::vector<ImageBlock> packed) {
  compress(std::move(packed));
  // Set after compress(), which puts the other compression value there.
  compression = CompressionLzma2Entries;
}

void PackageImage::placeBlocks() {
  // The first offset depends on the number of blocks, so the offsets have to be placed again once
  // a block is added or removed.
  uint64_t offset = packedBlocksOffset(static_cast<uint32_t>(blocks.size()));
  for (ImageBlock& block : blocks) {
    block.record.offset = offset;
    offset += block.packed.size();
  }
}

std::string PackageImage::contents() const {
  std::string all;
  for (const PackedFile& file : files) all += file.bytes;
  return all;
}

size_t PackageImage::entriesOffset() const {
  // Counts the records bytes() adds itself. Two settings with a compression value and a check make
  // four records between the executable and the padding.
  size_t records = settings.size() + (checked ? 1 : 0) + (compression.empty() ? 0 : 1);
  return executableSize + records * SettingRecordSize + settingsPadding;
}

size_t PackageImage::contentsOffset() const { return entriesOffset() + entryArea().size(); }

std::string PackageImage::entryRecords() const {
  std::string records;
  for (const PackedFile& file : files) appendRecord(&records, entryOf(file));
  return records;
}

std::string PackageImage::entryArea() const {
  std::string area = entryRecords();
  if (compression == CompressionLzma2Entries) {
    ImageBlock table = entryTable;
    // A table set by the test is used just as it is, its offset included, even if it no longer
    // fits the entries.
    if (!ownEntryTable) {
      table = copiedBlock(area);
      // The packed records come straight after the table's single record, so they start at its
      // size.
      table.record.offset = BlockRecordSize;
    }
    area.clear();
    appendRecord(&area, table.record);
    area += table.packed;
  }
  area.append(entriesPadding, '\x5a');
  return area;
}

std::string PackageImage::bytes() const {
  std::string out(executableSize, '\0');
  out[0] = 'M';
  out[1] = 'Z';
  // Works on a copy, so that the added records do not pile up in `settings` when bytes() is called
  // again.
  std::vector<SettingRecord> records = settings;
  if (!compression.empty()) {
    records.push_back({});
    memcpy(records.back().key, CompressionKey, sizeof CompressionKey);
    memcpy(records.back().value, compression.data(),
           std::min(compression.size(), sizeof records.back().value));
  }
  // The check record has to come last: the code below finds it through records.back() and the last
  // index.
  if (checked) {
    records.push_back({});
    memcpy(records.back().key, CheckKey, sizeof CheckKey);
  }
  uint32_t settingsSize =
      static_cast<uint32_t>(records.size() * SettingRecordSize) + settingsPadding;
  std::string entries = entryArea();
  uint32_t entriesSize = static_cast<uint32_t>(entries.size());
  // The header is written inside the executable's bytes, so executableSize must leave room for it
  // from HeaderOffset on.
  encodeHeader({executableSize, settingsSize, entriesSize},
               reinterpret_cast<uint8_t*>(&out[HeaderOffset]));
  for (const SettingRecord& record : records) appendRecord(&out, record);
  out.append(settingsPadding, '\x5a');
  out += entries;
  if (compression.empty()) {
    for (const PackedFile& file : files) out += file.bytes;
  } else {
    BlockTableHeader table = {static_cast<uint32_t>(blocks.size()), 0};
    appendRecord(&out, table);
    for (const ImageBlock& block : blocks) appendRecord(&out, block.record);
    for (const ImageBlock& block : blocks) out += block.packed;
  }
  // The digest needs every other byte of the data area in place, and its own value is still zero
  // in `out` at this point. The hash is told where that value lies, and the text then replaces it
  // at the same length, so no offset moves. The executable and the header in it are not hashed.
  if (checked) {
    uint32_t index = static_cast<uint32_t>(records.size() - 1);
    DataAreaHash hash(settingValueOffset(index));
    hash.update(out.data() + executableSize, out.size() - executableSize);
    formatCheck(hash.digest(), records.back().value);
    out.replace(executableSize + static_cast<size_t>(settingValueOffset(index)), SettingValueRoom,
                records.back().value, SettingValueRoom);
  }
  return out;
}

}  // namespace testing_support
