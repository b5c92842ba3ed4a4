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

/// A block decoding in its buffer a chunk at a time, its packed bytes at
/// packedPlace, its output from the start, the buffer itself the dictionary:
/// the bytes of the chunks done may be taken while the rest decodes. The
/// output is the filter's (BlockMethods), not yet undone.
class BlockDecoder {
 public:
  /// In what step() returns: the block does not decode; the bits below count
  /// the bytes of the chunks before the one that failed.
  static constexpr uint32_t Failed = 0x80000000u;

  /// Prepares for `block` in `buffer`; returns as step() does.
  uint32_t start(const BlockRecord& block, uint8_t* buffer);
  /// Decodes one chunk more, once start() returned neither Failed nor the
  /// unpacked size. Returns the bytes final from the buffer's start: the
  /// block's unpacked size once its stream ended exactly at its packed and
  /// at its unpacked size, without a chunk decoding over its own bytes.
  uint32_t step();

 private:
  const BlockRecord* block_;
  const uint8_t* packed_;
  uint8_t* buffer_;
  size_t in_;
  size_t out_;
  uint32_t done_;
  // Last, as its model: the fields before it take shorter instructions.
  Lzma2Decoder lzma2_;
};

/// Decodes `block` whole with `decoder`, in place as BlockDecoder does, its
/// filter not undone (unfilter() does that). False when it does not decode.
bool decodeBlock(const BlockRecord& block, uint8_t* buffer, BlockDecoder& decoder);
