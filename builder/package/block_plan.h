// How a compressed package cuts the stream of its files' bytes into blocks.
// The plan depends on the files alone, never on the machine, so that every
// builder writes the same blocks.
#pragma once

#include <stdint.h>

#include <vector>

#include "common/format/package_format.h"

/// Blocks are cut at this size at most. Each block starts with an empty
/// dictionary: measured on an application's files, the largest blocks the
/// stub takes keep the loss against one solid stream near 1%.
constexpr uint32_t PlanBlockSize = MaxBlockSize;
/// The first block of a stream longer than one block: the stub writes
/// nothing until it is decoded.
constexpr uint32_t PlanFirstBlockSize = PlanBlockSize / 2;

struct PlanFile {
  uint32_t size;
  uint8_t filter;  // the branch filter its code suits (code_filter.h); NoFilter for none
};

struct PlannedBlock {
  uint64_t start;  // in the stream of the files' bytes
  uint32_t size;
  uint8_t filter;  // the one that most of its bytes suit, tried before LZMA2; NoFilter for none
};

/// The whole stream in blocks of nearly equal size, none above PlanBlockSize,
/// after a first of PlanFirstBlockSize when the stream is longer than one.
/// Cutting at the borders of executables instead costs more than the filter
/// gains: each cut starts a dictionary afresh. A block takes a filter that
/// more than half of its bytes suit.
std::vector<PlannedBlock> planBlocks(const std::vector<PlanFile>& files);

/// At least as many blocks as planBlocks makes for `total` bytes.
uint64_t mostBlocks(uint64_t total);
