/*
 * Checks where planBlocks cuts a stream of files and which blocks it marks for the x86 filter. The
 * helper `cuts` runs the plan and checks what has to hold for each case, such as blocks that
 * together cover the stream; the table then compares the sizes and flags it returns with exact
 * values.
 */
#include "builder/package/block_plan.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t MiB = 1u << 20;

struct Cut {
  uint32_t size;
  bool x86;
};

std::vector<Cut> cuts(const std::vector<PlanFile>& files) {
  std::vector<Cut> out;
  uint64_t at = 0;
  for (const PlannedBlock& b : planBlocks(files)) {
    EXPECT_EQ(b.start, at);  // back to back, in stream order
    at += b.size;
    out.push_back({b.size, b.x86});
  }
  uint64_t total = 0;
  for (const PlanFile& f : files) total += f.size;
  EXPECT_EQ(at, total);
  // Only an upper bound: for an empty stream mostBlocks gives 2 while the plan has no block.
  EXPECT_LE(out.size(), mostBlocks(total));
  return out;
}

// With 300 MiB the first block takes 64; the 236 left need two blocks of at most 128, so each gets
// 118. A block is marked only when over half its bytes are executables: 10 of 20 MiB is not
// enough, 96 of 118 is.
TEST(BlockPlan, CutsTheStreamEvenlyAndMarksBlocksOfMostlyExecutables) {
  const uint32_t big = 10 * MiB, small = 1 * MiB;
  struct Case {
    const char* what;
    std::vector<PlanFile> files;
    std::vector<Cut> blocks;
  } cases[] = {
      {"nothing", {}, {}},
      {"empty files only", {{0, false}, {0, true}}, {}},
      {"one small file", {{5, false}}, {{5, false}}},
      {"executables and documents in one block",
       {{big, true}, {big, true}, {big, false}},
       {{3 * big, true}}},
      {"half executables is not most", {{big, true}, {big, false}}, {{2 * big, false}}},
      {"an executable among documents",
       {{big, false}, {small, true}, {big, false}},
       {{2 * big + small, false}}},
      {"empty files change nothing", {{big, true}, {0, false}, {big, true}}, {{2 * big, true}}},
      {"a shorter first block, then equal ones, not full ones and a rest",
       {{150 * MiB, false}, {150 * MiB, false}},
       {{64 * MiB, false}, {118 * MiB, false}, {118 * MiB, false}}},
      {"each block judged by its own bytes, a file across a cut counted in both",
       {{160 * MiB, true}, {140 * MiB, false}},
       {{64 * MiB, true}, {118 * MiB, true}, {118 * MiB, false}}},
      {"many files in a block",
       std::vector<PlanFile>(300, {MiB, true}),
       {{64 * MiB, true}, {118 * MiB, true}, {118 * MiB, true}}},
      {"the last block takes what is left",
       {{MaxBlockSize + 1, true}},
       {{PlanFirstBlockSize, true}, {MaxBlockSize - PlanFirstBlockSize + 1, true}}},
      {"one block's worth stays one block", {{MaxBlockSize, false}}, {{MaxBlockSize, false}}},
      {"two blocks' worth",
       {{MaxBlockSize, false}, {MaxBlockSize, true}},
       {{64 * MiB, false}, {96 * MiB, false}, {96 * MiB, true}}},
  };
  for (const Case& c : cases) {
    std::vector<Cut> got = cuts(c.files);
    EXPECT_EQ(got.size(), c.blocks.size()) << c.what;
    // Stops at the shorter list, so a wrong count is reported above without reading past either
    // end.
    for (size_t i = 0; i < got.size() && i < c.blocks.size(); ++i) {
      EXPECT_EQ(got[i].size, c.blocks[i].size) << c.what << " block " << i;
      EXPECT_EQ(got[i].x86, c.blocks[i].x86) << c.what << " block " << i;
    }
  }
}

}  // namespace
