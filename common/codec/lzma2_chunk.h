// The header of an LZMA2 chunk: a control byte, the unpacked size (big-endian,
// less one; an LZMA chunk keeps its top bits in the control byte), and for an
// LZMA chunk the packed size (less one), the properties when it sets new ones
// and the range coder's first 5 bytes. The decoder reads streams by it, and
// the packer walks its own streams by it to see that they decode in place.
#pragma once

#include <stdint.h>

/// The end of a stream, where a chunk's control byte would stand.
constexpr uint8_t Lzma2EndMarker = 0;

/// True for a control byte that starts a chunk: 1 and 2 an uncompressed one,
/// 0x80 and above an LZMA one.
constexpr bool lzma2ChunkStart(uint8_t control) { return control - 1u < 2 || control >= 0x80; }

/// The bytes of the header a chunk's control byte starts, itself among them:
/// 3 for an uncompressed chunk, 10 for an LZMA chunk, 11 for one that sets
/// new properties (0xC0 and above).
constexpr uint32_t lzma2HeaderSize(uint8_t control) {
  return control < 0x80 ? 3 : control < 0xC0 ? 10 : 11;
}

/// The bytes a chunk decodes to, from its whole header.
constexpr uint32_t lzma2UnpackedSize(const uint8_t* header) {
  uint32_t high = header[0] < 0x80 ? 0 : (header[0] & 0x1Fu) << 16;
  return (high | header[1] << 8 | header[2]) + 1;
}

/// An LZMA chunk's packed bytes, the range coder's first 5 in its header
/// among them; a chunk of fewer than 5 is malformed.
constexpr uint32_t lzma2PackedSize(const uint8_t* header) {
  return (header[3] << 8 | header[4]) + 1u;
}

/// The range coder's bytes an LZMA chunk's header holds.
constexpr uint32_t Lzma2RangeStart = 5;
