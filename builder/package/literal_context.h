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
/// their debugging sections) 0.5 % smaller with little of the byte before and
/// the even position, its documents a little with all of the byte before.
constexpr LiteralContext CodeContext = {1, 0, 1}, OtherContext = {4, 0, 0};
