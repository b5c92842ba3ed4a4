#include "builder/package/block_plan.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t MiB = 1u << 20;

// Another filter's number: the plan takes filters by their numbers alone.
constexpr uint8_t X86 = XzFilterX86, Other = 0x0A, None = NoFilter;

struct Cut {
  uint32_t size;
  uint8_t filter;
};

std::vector<Cut> cuts(const std::vector<PlanFile>& files) {
  std::vector<Cut> out;
  uint64_t at = 0;
  for (const PlannedBlock& b : planBlocks(files)) {
    EXPECT_EQ(b.start, at);  // back to back, in stream order
    at += b.size;
    out.push_back({b.size, b.filter});
  }
  uint64_t total = 0;
  for (const PlanFile& f : files) total += f.size;
  EXPECT_EQ(at, total);
  EXPECT_LE(out.size(), mostBlocks(total));
  return out;
}

TEST(BlockPlan, CutsTheStreamEvenlyAndMarksBlocksOfMostlyExecutables) {
  const uint32_t big = 10 * MiB, small = 1 * MiB;
  struct Case {
    const char* what;
    std::vector<PlanFile> files;
    std::vector<Cut> blocks;
  } cases[] = {
      {"nothing", {}, {}},
      {"empty files only", {{0, None}, {0, X86}}, {}},
      {"one small file", {{5, None}}, {{5, None}}},
      {"executables and documents in one block",
       {{big, X86}, {big, X86}, {big, None}},
       {{3 * big, X86}}},
      {"half executables is not most", {{big, X86}, {big, None}}, {{2 * big, None}}},
      {"code of two filters, neither most",
       {{big, X86}, {big, Other}, {small, None}},
       {{2 * big + small, None}}},
      {"most for one filter, the rest for another",
       {{big, Other}, {big, Other}, {big, X86}},
       {{3 * big, Other}}},
      {"an executable among documents",
       {{big, None}, {small, X86}, {big, None}},
       {{2 * big + small, None}}},
      {"empty files change nothing", {{big, X86}, {0, None}, {big, X86}}, {{2 * big, X86}}},
      {"a shorter first block, then equal ones, not full ones and a rest",
       {{150 * MiB, None}, {150 * MiB, None}},
       {{64 * MiB, None}, {118 * MiB, None}, {118 * MiB, None}}},
      {"each block judged by its own bytes, a file across a cut counted in both",
       {{160 * MiB, X86}, {140 * MiB, None}},
       {{64 * MiB, X86}, {118 * MiB, X86}, {118 * MiB, None}}},
      {"many files in a block",
       std::vector<PlanFile>(300, {MiB, X86}),
       {{64 * MiB, X86}, {118 * MiB, X86}, {118 * MiB, X86}}},
      {"the last block takes what is left",
       {{MaxBlockSize + 1, X86}},
       {{PlanFirstBlockSize, X86}, {MaxBlockSize - PlanFirstBlockSize + 1, X86}}},
      {"one block's worth stays one block", {{MaxBlockSize, None}}, {{MaxBlockSize, None}}},
      {"two blocks' worth",
       {{MaxBlockSize, None}, {MaxBlockSize, X86}},
       {{64 * MiB, None}, {96 * MiB, None}, {96 * MiB, X86}}},
  };
  for (const Case& c : cases) {
    std::vector<Cut> got = cuts(c.files);
    EXPECT_EQ(got.size(), c.blocks.size()) << c.what;
    for (size_t i = 0; i < got.size() && i < c.blocks.size(); ++i) {
      EXPECT_EQ(got[i].size, c.blocks[i].size) << c.what << " block " << i;
      EXPECT_EQ(got[i].filter, c.blocks[i].filter) << c.what << " block " << i;
    }
  }
}

}  // namespace
