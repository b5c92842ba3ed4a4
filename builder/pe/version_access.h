// The version block of a PE file open as a stream: read from its image and
// written back by rebuilding that image, through the one stream, so that what
// is read is what is rewritten. The builder passes its package's own stream,
// which no name in the package's folder reaches.
#pragma once

#include <stdint.h>
#include <stdio.h>

namespace version_access {

/// Resource type, name and language of the version block the builder writes.
constexpr uint32_t VersionType = 16, VersionName = 1, NeutralLanguage = 0;

/// Byte size of the file's version information; 0 when `file` is null, cannot
/// be read as a PE image or has no version resource.
uint32_t infoSize(FILE* file);

/// Reads the file's version information into `block` of `size` bytes (the
/// size `infoSize` gave); false on failure.
bool readInfo(FILE* file, uint8_t* block, uint32_t size);

enum class Write {
  Done,
  Unreadable,  // the file cannot be read as a PE image
  Refused,     // the image's layout cannot take the block
  NotWritten,  // the rebuilt image could not be written back
};

/// Writes `size` bytes of `block` into the file as its version resource of
/// language 0, keeping the others. Nothing in the file changes unless Done,
/// as far as the system lets a failed write be undone.
Write writeBlock(FILE* file, const uint8_t* block, uint32_t size);

}  // namespace version_access
