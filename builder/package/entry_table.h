// The entry area of a package: the entries' records as the stored layout has
// them, or, where the compression value says so, packed behind their record
// (package_format.h, "packed entry table").
#pragma once

#include <stdint.h>

#include <vector>

#include "common/format/package_format.h"

/// The records of `entries` (their `name` the source path: the package holds
/// its file name and extension), 544 bytes each, back to back.
std::vector<uint8_t> entryRecords(const std::vector<FileEntry>& entries);

/// The packed entry table of `records` (at least one): its record, then the
/// records through LZMA2, or stored when that does not make them smaller.
/// Empty when liblzma could not get the memory it needs.
std::vector<uint8_t> packedEntryTable(const std::vector<uint8_t>& records);

/// The most bytes the packed table of `count` entries takes: stored.
constexpr uint64_t mostEntryTable(uint64_t count) {
  return BlockRecordSize + count * FileEntrySize;
}
