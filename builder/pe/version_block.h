// Reading a VS_VERSIONINFO block: a tree of nodes, each
//   wLength(2) wValueLength(2) wType(2) key(UTF-16, NUL) pad-to-4 value pad-to-4 children
// where a text value (wType 1) counts characters and a binary one bytes. The
// root's value is the 52-byte VS_FIXEDFILEINFO record.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace version_block {

constexpr uint32_t FixedInfoSize = 52;
constexpr uint32_t FixedInfoSignature = 0xFEEF04BD;
constexpr uint32_t FileVersionMsOffset = 8;  // inside VS_FIXEDFILEINFO
constexpr uint32_t FileVersionLsOffset = 12;
constexpr uint32_t ProductVersionMsOffset = 16;
constexpr uint32_t ProductVersionLsOffset = 20;

/// A value inside the block: its byte offset from the block's start and its
/// room, in characters (NUL included) for text values, in bytes otherwise.
struct Place {
  uint32_t offset;
  uint32_t room;
};

/// Finds the value of the node at `path`, keys separated by "\" ("\" alone is
/// the root), compared without regard to ASCII case. False when the path is
/// missing, has no value, or the block is malformed on the way to it.
bool findValue(const uint8_t* block, size_t size, const char16_t* path, Place* out);

/// True when `place` (the root's value, as found for "\\") holds a whole
/// VS_FIXEDFILEINFO with its signature inside the block.
bool isFixedInfo(const uint8_t* block, size_t size, const Place& place);

}  // namespace version_block
