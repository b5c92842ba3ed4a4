#include "builder/package/block_plan.h"

namespace {

struct Run {
  uint64_t start, size;
  bool x86;
};

// Consecutive files of one kind form a run; a short run joins the one before,
// and a short first run takes the kind of what follows.
std::vector<Run> runsOf(const std::vector<PlanFile>& files) {
  std::vector<Run> runs;
  uint64_t at = 0;
  for (const PlanFile& f : files) {
    if (f.size == 0) continue;
    if (runs.empty()) {
      runs.push_back({at, f.size, f.x86});
    } else if (runs.back().x86 == f.x86) {
      runs.back().size += f.size;
    } else if (runs.back().size < PlanMinRun && runs.size() == 1) {
      runs.back().size += f.size;
      runs.back().x86 = f.x86;
    } else {
      runs.push_back({at, f.size, f.x86});
    }
    at += f.size;
  }
  // Short runs of the other kind, now merged into their neighbours.
  std::vector<Run> merged;
  for (const Run& r : runs) {
    if (!merged.empty() && (r.size < PlanMinRun || merged.back().x86 == r.x86)) {
      merged.back().size += r.size;
    } else {
      merged.push_back(r);
    }
  }
  return merged;
}

}  // namespace

std::vector<PlannedBlock> planBlocks(const std::vector<PlanFile>& files) {
  std::vector<PlannedBlock> blocks;
  for (const Run& r : runsOf(files)) {
    uint64_t count = (r.size + PlanBlockSize - 1) / PlanBlockSize;
    uint64_t step = (r.size + count - 1) / count;
    for (uint64_t at = 0; at < r.size; at += step) {
      uint64_t n = r.size - at < step ? r.size - at : step;
      blocks.push_back({r.start + at, static_cast<uint32_t>(n), r.x86});
    }
  }
  return blocks;
}

uint64_t mostBlocks(uint64_t total) {
  // Every run but the first holds PlanMinRun bytes or more; each adds at most
  // one block to those the size alone asks for.
  return total / PlanMinRun + 1 + total / PlanBlockSize + 1;
}
