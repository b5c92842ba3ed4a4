/*
 * Builds the entry area in two stages: the entries are encoded back to back into plain records,
 * and those bytes may then be packed as a single block behind a block record. The table is
 * allocated for the stored size, the largest it can take, and cut to what was used at the end.
 */
#include "builder/package/entry_table.h"

#include <string.h>

#include <string>

#include "builder/package/block_packer.h"
#include "builder/package/package_builder.h"

std::vector<uint8_t> entryRecords(const std::vector<FileEntry>& entries) {
  std::vector<uint8_t> records(entries.size() * FileEntrySize);
  uint8_t* at = records.data();
  for (const FileEntry& source : entries) {
    FileEntry e = source;
    // Names and folders go in UTF-8, as the builder holds them.
    std::string bare = packagedName(e.name);
    // Cleared whole, so that nothing of the longer source path stays behind the bare name.
    memset(e.name, 0, sizeof e.name);
    // A name that is too long is cut to leave room for the closing zero.
    memcpy(e.name, bare.c_str(), bare.size() < PathRoom ? bare.size() : PathRoom - 1);
    encodeEntry(e, at);
    at += FileEntrySize;
  }
  return records;
}

std::vector<uint8_t> packedEntryTable(const std::vector<uint8_t>& records) {
  uint32_t size = static_cast<uint32_t>(records.size());
  std::vector<uint8_t> table(BlockRecordSize + size);
  uint8_t* packed = table.data() + BlockRecordSize;
  // The room is a byte short of the input, so a packed form has to save something: one record of
  // 544 bytes must fit 543. There must be at least one record, or size - 1 wraps.
  PackedBlock block =
      packBlock(records.data(), size, NoFilter, packed, size - 1, 0, nullptr, EntryContext);
  if (!block.done) return {};
  if (block.method == BlockStored) memcpy(packed, records.data(), size);
  BlockRecord record = {};
  record.offset = BlockRecordSize;
  record.packedSize = block.size;
  record.unpackedSize = size;
  record.method = block.method;
  record.dictionary = block.method == BlockStored ? 0 : block.dictionary;
  encodeBlockRecord(record, table.data());
  table.resize(BlockRecordSize + block.size);
  return table;
}
