// The context bits LZMA codes a block's literals and matches by: the plan
// chooses them for each block, the packer hands them to liblzma, and the
// block's LZMA2 chunks carry them to the decoder.
#pragma once

#include <stdint.h>

/// lc (of the byte before), lp (of the position) and pb (the position's, for
/// matches); lc + lp at most 4. liblzma's preset takes 3, 0, 2.
struct LiteralContext {
  uint8_t lc = 3, lp = 0, pb = 2;
};

/// Measured on an application's files: its blocks of executables (mostly
/// their debugging sections) 0.7 % smaller with little of the byte before and
/// none of the position (every one of five blocks smaller than with the even
/// position, 125 KB in all), its documents a little with all of the byte before.
constexpr LiteralContext CodeContext = {1, 0, 0}, OtherContext = {4, 0, 0};

/// The entry table's records are 544 bytes, a multiple of 16: with the
/// position's last four bits, a match knows the field it starts in (1 KB off
/// an application's 14,846 entries).
constexpr LiteralContext EntryContext = {3, 0, 4};
