// Where a stub copy's version block is read and written: through the system's
// resource functions where it has them (Windows), else through our own PE code.
// The build picks one of version_access_system.cpp and version_access_own.cpp.
// Paths are passed on as given: bytes on POSIX, the ANSI code page on Windows.
#pragma once

#include <stdint.h>

#include "builder/pe/version_block.h"

namespace version_access {

/// Resource type, name and language of the version block the builder writes.
constexpr uint32_t VersionType = 16, VersionName = 1, NeutralLanguage = 0;

/// Byte size of the file's version information; 0 when the file is missing,
/// unreadable or has no version resource.
uint32_t infoSize(const char* path);

/// Reads the file's version information into `block` of `size` bytes (the
/// size `infoSize` gave); false on failure.
bool readInfo(const char* path, uint8_t* block, uint32_t size);

/// The place of the value at `subBlock` inside a block that `readInfo` gave,
/// as the block states it (the caller checks that it lies inside); false when
/// it is not there.
bool locateValue(const uint8_t* block, uint32_t size, const char16_t* subBlock,
                 version_block::Place* out);

enum class Write { Done, BeginFailed, PutFailed, EndFailed };

/// Writes `size` bytes of `block` into the file as its version resource of
/// language 0, keeping the others. Nothing in the file changes unless Done.
Write writeBlock(const char* path, const uint8_t* block, uint32_t size);

}  // namespace version_access
