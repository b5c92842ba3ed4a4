// One block of a compressed package's contents, from its packed bytes to the
// files' bytes it stands for (package_format.h, "compressed contents").
#pragma once

#include <stdint.h>

#include "common/codec/lzma2_decoder.h"
#include "common/format/package_faults.h"
#include "common/format/package_format.h"
#include "common/format/package_source.h"

/// Where `block`'s packed bytes go in the buffer it decodes in (at least
/// inPlaceSize of its unpacked size): a stored block's at the start, where they
/// stay; an LZMA2 block's at the end of inPlaceSize. Null when they do not fit.
uint8_t* packedPlace(const BlockRecord& block, uint8_t* buffer);

/// Reads `block`'s packed bytes from `package`, whose contents begin at
/// `contents`, into their place in `buffer`. Fault::BlockUndecodable when
/// they have none, Fault::ContentsUnreadable when they cannot be read.
Fault readPackedBlock(PackageSource& package, uint64_t contents, const BlockRecord& block,
                      uint8_t* buffer);

/// Decodes `block` in `buffer`, its packed bytes at packedPlace, its output
/// from the start, the buffer itself the dictionary. False unless the stream
/// ends, with its end marker, exactly at its packed size and at its unpacked
/// size, without a chunk decoding over its own bytes.
bool decodeBlock(const BlockRecord& block, uint8_t* buffer, Lzma2Decoder& decoder);
