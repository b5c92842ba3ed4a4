// The system's own version and resource functions (Windows only): the size of
// a file's version information, the block itself, a value's place inside it,
// and writing a block back as resource type 16, name 1, language 0 beside every
// other resource. Paths are narrow, in the ANSI code page.
#pragma once

#include <stdint.h>

namespace platform {

/// Byte size of the file's version information; 0 when the file is missing,
/// unreadable or has no version resource.
uint32_t versionInfoSize(const char* path);

/// Reads the file's version information into `block` of `size` bytes (the
/// size `versionInfoSize` gave); false on failure.
bool readVersionInfo(const char* path, uint8_t* block, uint32_t size);

/// A value's place inside a block read by `readVersionInfo`: byte offset from
/// the block's start, room in characters for texts (NUL included), else bytes.
struct VersionPlace {
  uint32_t offset;
  uint32_t room;
};

/// Finds the value at `subBlock` ("\" for the fixed record, or
/// "\StringFileInfo\040904b0\ProductName"); false when it is not there. The
/// place is not yet checked against the block's size.
bool queryVersionValue(const uint8_t* block, uint32_t size, const char16_t* subBlock,
                       VersionPlace* out);

enum class ResourceWrite { Done, BeginFailed, PutFailed, EndFailed };

/// Writes `size` bytes of `block` into the file as its version resource of
/// language 0, keeping the others. Nothing in the file changes unless Done.
ResourceWrite writeVersionResource(const char* path, const uint8_t* block, uint32_t size);

}  // namespace platform
