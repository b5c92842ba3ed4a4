// Writing an extracted file by its UTF-16 path: its folder level, the file,
// its modification time through the handle that wrote it, and its attribute
// bits. Each call looks the path up once at most: under Wine every lookup
// scans the folder, which dominates a run of many small files.
#pragma once

#include <stdint.h>

namespace platform {

constexpr intptr_t NoOutput = -1;
constexpr uint32_t NoAttributes = 0xFFFFFFFF;
// The bits a package may give a file: read-only, hidden, system, archive.
constexpr uint32_t ReadOnlyBit = 0x01, HiddenBit = 0x02, SystemBit = 0x04, ArchiveBit = 0x20;
constexpr uint32_t FileBits = ReadOnlyBit | HiddenBit | SystemBit | ArchiveBit;
constexpr uint32_t FolderBit = 0x10;

/// Creates one folder level. True when it was made or a folder or file of that
/// name is there already (creating the file then tells which).
bool makeFolderLevel(const char16_t* folder);

/// Creates or empties `path` for writing, shared for reading, a new file with
/// the FileBits of `attributes`. An existing file whose read-only, hidden or
/// system bit refuses the write has them cleared first; `existed` tells that a
/// file was there. NoOutput when it cannot be created.
intptr_t createOutput(const char16_t* path, uint32_t attributes, bool* existed);
/// Writes all `n` bytes; false when the system wrote fewer.
bool writeOutput(intptr_t file, const uint8_t* bytes, uint32_t n);
/// Sets the last-write time, seconds since 1970-01-01 UTC within storableTime.
bool stampOutput(intptr_t file, int64_t modified);
/// Closes the file; false when the system reports a failure (data may be lost).
bool closeOutput(intptr_t file);

/// Deletes the closed file at `path`, whatever its bits; false when it stays.
bool removeOutput(const char16_t* path);

/// Sets the FileBits of `attributes` on the closed file at `path`.
bool setFileBits(const char16_t* path, uint32_t attributes);
/// The attribute bits the system reports; NoAttributes when it cannot tell.
uint32_t fileBits(const char16_t* path);

}  // namespace platform
