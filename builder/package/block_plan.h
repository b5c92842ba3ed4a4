// How a compressed package cuts the stream of its files' bytes into blocks.
// The plan depends on the files alone, never on the machine, so that every
// builder writes the same blocks.
#pragma once

#include <stdint.h>

#include <vector>

#include "common/package_format.h"

/// Blocks are cut at this size at most. Each block starts with an empty
/// dictionary: measured on an application's files, the largest blocks the
/// stub takes keep the loss against one solid stream near 1%.
constexpr uint32_t PlanBlockSize = MaxBlockSize;
/// A run of files of the other kind shorter than this stays in the block
/// around it: its own block would cost more than the filter gains.
constexpr uint64_t PlanMinRun = 4u << 20;

struct PlanFile {
  uint32_t size;
  bool x86;  // a Windows executable with x86 code
};

struct PlannedBlock {
  uint64_t start;  // in the stream of the files' bytes
  uint32_t size;
  bool x86;  // of executables: the x86 branch filter is tried before LZMA2
};

/// Cuts at the borders between long runs of executables and of other files,
/// then each run into blocks of nearly equal size, none above PlanBlockSize.
std::vector<PlannedBlock> planBlocks(const std::vector<PlanFile>& files);

/// At least as many blocks as planBlocks makes for `total` bytes in any files.
uint64_t mostBlocks(uint64_t total);
