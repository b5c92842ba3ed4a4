// One block of a compressed package's contents, from its packed bytes to the
// files' bytes it stands for (package_format.h, "compressed contents").
#pragma once

#include <stdint.h>

#include "common/lzma2_decoder.h"
#include "common/package_format.h"

/// The room a block's output needs: its unpacked size, rounded up to 16 so
/// that it can serve as the dictionary.
inline uint32_t blockRoom(const BlockRecord& block) { return (block.unpackedSize + 15) & ~15u; }

/// Decodes `block` from its `packed` bytes into `out` (blockRoom bytes), the
/// output itself the dictionary. False unless the stream ends, with its end
/// marker, exactly at its packed size and at its unpacked size.
bool decodeBlock(const BlockRecord& block, const uint8_t* packed, uint8_t* out,
                 Lzma2Decoder& decoder);
