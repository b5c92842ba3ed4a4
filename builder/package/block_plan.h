// How a compressed package cuts the stream of its files' bytes into blocks.
// The plan depends on the files alone, never on the machine, so that every
// builder writes the same blocks.
#pragma once

#include <stdint.h>

#include <vector>

#include "builder/package/entry_order.h"
#include "builder/package/literal_context.h"
#include "common/format/package_format.h"

/// Blocks are cut at this size at most. Each block starts with an empty
/// dictionary: measured on an application's files, the largest blocks the
/// stub takes keep the loss against one solid stream near 1%.
constexpr uint32_t PlanBlockSize = MaxBlockSize;
/// The first block of a stream longer than one block is at most this long:
/// the stub writes nothing until it is decoded.
constexpr uint32_t PlanFirstBlockSize = PlanBlockSize / 2;
/// How far a cut may move from its place in blocks of equal size to fall
/// between unlike files.
constexpr uint32_t PlanCutReach = PlanBlockSize / 8;

struct PlanFile {
  uint32_t size;
  uint8_t filter;  // the branch filter its code suits (code_filter.h); NoFilter for none
  LikeBorder border = LikeBorder::None;  // between it and the file before
};

struct PlannedBlock {
  uint64_t start;  // in the stream of the files' bytes
  uint32_t size;
  uint8_t filter;  // the one that most of its bytes suit, tried before LZMA2; NoFilter for none
  LiteralContext context = OtherContext;  // CodeContext where most of its bytes suit a filter
};

/// The whole stream in as many blocks as blocks of nearly equal size take,
/// none above PlanBlockSize, the first none above PlanFirstBlockSize when the
/// stream is longer than one block. Each cut starts a dictionary afresh, so
/// it goes where the dictionary loses least: within PlanCutReach of its
/// equal place, at the border of a kind of files there, else of a family of
/// names, else of two files of a family, the nearest such, never between
/// likely copies, else at its equal place (measured on an application's
/// files: 0.5 % smaller, the cuts no longer splitting families of libraries). Cutting at the
/// borders of executables at the cost of more blocks costs more than the filter gains. A block
/// takes a filter that more than half of its bytes suit.
std::vector<PlannedBlock> planBlocks(const std::vector<PlanFile>& files);

/// At least as many blocks as planBlocks makes for `total` bytes.
uint64_t mostBlocks(uint64_t total);
