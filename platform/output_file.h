// Writing an extracted file by its UTF-16 path: its folder level, the file
// under a temporary name, its modification time and attribute bits through
// the handle that wrote it, and its move into place. Under Wine every lookup
// of a name that is not there scans the folder, which dominates a run of many
// small files: the calls look the final name up once.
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

/// Creates the file that takes `path`'s name once complete, for writing,
/// shared for reading, under a temporary name in that name's folder or, for
/// a file of `tree` (a number for files that are all on one volume; 0 for
/// none), in a folder above it that holds the tree's files since the last
/// file of another: nothing at `path` changes until placeOutput. Ctrl+C,
/// Ctrl+Break and closing the console (SIGINT, SIGTERM and SIGHUP on POSIX)
/// while it is open remove it and end the program as an interrupted one.
/// NoOutput when it cannot be made.
intptr_t createOutput(const char16_t* path, uint32_t tree);
/// Writes all `n` bytes; false when the system wrote fewer.
bool writeOutput(intptr_t file, const uint8_t* bytes, uint32_t n);
/// Sets the last-write time, seconds since 1970-01-01 UTC within storableTime,
/// and the FileBits of `attributes`.
bool stampOutput(intptr_t file, int64_t modified, uint32_t attributes);
/// Gives the complete file the name `path` (the one it was created for),
/// replacing a file there whatever its bits, and closes it. False when it
/// cannot, what was at `path` staying as it was: discard the file then.
bool placeOutput(intptr_t file, const char16_t* path);
/// Removes the file and closes it.
void discardOutput(intptr_t file);
/// Removes what createOutput made for its temporary names (Windows: a folder
/// `~sfx.tmp`, kept for the next file it serves): call it at the end.
void endOutputs();

/// Sets the FileBits of `attributes` on the closed file at `path`.
bool setFileBits(const char16_t* path, uint32_t attributes);
/// The attribute bits the system reports; NoAttributes when it cannot tell.
uint32_t fileBits(const char16_t* path);

}  // namespace platform
