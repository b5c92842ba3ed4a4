#include "builder/package/block_plan.h"

#include <array>

std::vector<PlannedBlock> planBlocks(const std::vector<PlanFile>& files) {
  uint64_t total = 0;
  for (const PlanFile& f : files) total += f.size;
  std::vector<PlannedBlock> blocks;
  if (total == 0) return blocks;
  // Nothing is written on the target before the first block is decoded, while
  // the blocks after it decode meanwhile: a longer stream starts with a shorter
  // block (measured on an application's files: sooner done, and no larger).
  uint64_t first = total > PlanBlockSize ? PlanFirstBlockSize : total;
  uint64_t count = (total - first + PlanBlockSize - 1) / PlanBlockSize;
  uint64_t step = count ? (total - first + count - 1) / count : 0;
  // Walks the files beside the blocks, adding up each block's bytes by filter.
  size_t file = 0;
  uint64_t fileStart = 0;
  for (uint64_t at = 0, end = first; at < total; at = end, end = at + step) {
    end = end < total ? end : total;
    std::array<uint64_t, 256> suited = {};
    while (file < files.size()) {
      uint64_t fileEnd = fileStart + files[file].size;
      uint64_t from = fileStart > at ? fileStart : at, to = fileEnd < end ? fileEnd : end;
      suited[files[file].filter] += to > from ? to - from : 0;
      if (fileEnd > end) break;
      fileStart = fileEnd;
      ++file;
    }
    uint32_t size = static_cast<uint32_t>(end - at);
    uint8_t filter = NoFilter;
    for (size_t f = 0; f < suited.size(); ++f) {
      if (f != NoFilter && 2 * suited[f] > size) filter = static_cast<uint8_t>(f);
    }
    blocks.push_back({at, size, filter});
  }
  return blocks;
}

uint64_t mostBlocks(uint64_t total) { return total / PlanBlockSize + 2; }
