// An executable's version information: its size, the block itself, a value's
// place inside the block, and writing a block back as resource type 16, name 1,
// language 0 beside every other resource. Win32: version.dll (loaded from the
// system folder) and the resource update functions; POSIX: our own PE code.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

namespace platform {

/// Converts a narrow path under the user's locale (the ANSI code page) into
/// `out`, NUL-terminated, at most `room` units; false when it does not convert.
bool pathToWide(const char* path, char16_t* out, size_t room);

/// Decodes a text that is not UTF-8 in the ANSI code page; false where there
/// is none to fall back on (POSIX) or it does not convert.
bool decodeAnsi(const std::string& text, std::u16string* out);

/// Byte size of the file's version information; 0 when the file is missing,
/// unreadable or has no version resource.
uint32_t versionInfoSize(const char16_t* path);

/// Reads the file's version information into `block` of `size` bytes (the
/// size `versionInfoSize` gave); false on failure.
bool readVersionInfo(const char16_t* path, uint8_t* block, uint32_t size);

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
ResourceWrite writeVersionResource(const char16_t* path, const uint8_t* block, uint32_t size);

}  // namespace platform
