#include "builder/package/block_plan.h"

#include <array>

namespace {

struct Border {
  uint64_t at;  // in the stream
  LikeBorder kind;
};

// The place of each cut between blocks of nearly equal size, after a shorter
// first block: nothing is written on the target before the first block is
// decoded, while the blocks after it decode meanwhile.
std::vector<uint64_t> equalCuts(uint64_t total) {
  std::vector<uint64_t> cuts;
  if (total <= PlanBlockSize) return cuts;
  uint64_t count = (total - PlanFirstBlockSize + PlanBlockSize - 1) / PlanBlockSize;
  uint64_t step = (total - PlanFirstBlockSize + count - 1) / count;
  for (uint64_t at = PlanFirstBlockSize; at < total; at += step) cuts.push_back(at);
  return cuts;
}

// The strongest border in [lo, hi], the nearest to `aim` among those (the
// earlier of two as near); `aim` itself when none is there.
uint64_t bestCut(const std::vector<Border>& borders, size_t& next, uint64_t lo, uint64_t hi,
                 uint64_t aim) {
  while (next < borders.size() && borders[next].at < lo) ++next;
  uint64_t best = aim, bestDistance = 0;
  LikeBorder bestKind = LikeBorder::None;
  for (size_t i = next; i < borders.size() && borders[i].at <= hi; ++i) {
    const Border& b = borders[i];
    uint64_t distance = b.at > aim ? b.at - aim : aim - b.at;
    if (b.kind > bestKind || (b.kind == bestKind && distance < bestDistance)) {
      best = b.at;
      bestDistance = distance;
      bestKind = b.kind;
    }
  }
  return best;
}

// The cuts moved within their reach to the borders of unlike files, each
// block still within its size and the stream still within the blocks left.
std::vector<uint64_t> cutsAtBorders(const std::vector<PlanFile>& files, uint64_t total) {
  std::vector<uint64_t> cuts = equalCuts(total);
  std::vector<Border> borders;
  uint64_t at = 0;
  for (const PlanFile& f : files) {
    if (at > 0 && at < total && f.border != LikeBorder::None) borders.push_back({at, f.border});
    at += f.size;
  }
  size_t next = 0;
  uint64_t before = 0;
  for (size_t k = 0; k < cuts.size(); ++k) {
    uint64_t aim = cuts[k], left = cuts.size() - k;
    uint64_t lo = aim > PlanCutReach ? aim - PlanCutReach : 0;
    uint64_t fits = total - left * PlanBlockSize;  // the rest's blocks hold no more
    if (total > left * PlanBlockSize && lo < fits) lo = fits;
    if (lo <= before) lo = before + 1;
    uint64_t hi = aim + PlanCutReach;
    uint64_t longest = before + (k == 0 ? PlanFirstBlockSize : PlanBlockSize);
    if (hi > longest) hi = longest;
    uint64_t cut = bestCut(borders, next, lo, hi, aim);
    cuts[k] = before = cut < lo ? lo : cut > hi ? hi : cut;
  }
  return cuts;
}

}  // namespace

std::vector<PlannedBlock> planBlocks(const std::vector<PlanFile>& files) {
  uint64_t total = 0;
  for (const PlanFile& f : files) total += f.size;
  std::vector<PlannedBlock> blocks;
  if (total == 0) return blocks;
  std::vector<uint64_t> ends = cutsAtBorders(files, total);
  ends.push_back(total);
  // Walks the files beside the blocks, adding up each block's bytes by filter.
  size_t file = 0;
  uint64_t fileStart = 0, at = 0;
  for (uint64_t end : ends) {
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
    blocks.push_back({at, size, filter, filter == NoFilter ? OtherContext : CodeContext});
    at = end;
  }
  return blocks;
}

uint64_t mostBlocks(uint64_t total) { return total / PlanBlockSize + 2; }
