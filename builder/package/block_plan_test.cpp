/*
 * Feeds planBlocks lists of file sizes, filters and borders and compares the blocks with sizes
 * worked out by hand. Every plan but the last test's goes through cuts, which checks that the
 * blocks join up, cover the stream and stay within mostBlocks before the sizes and filters are
 * compared. Sizes are plain numbers here, no file is read, so streams of hundreds of MiB cost
 * nothing.
 */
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

// The expectations in here are not fatal: a broken plan is reported and its blocks are still
// returned for the caller to compare.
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

// For 300 MiB, the 236 MiB after the first 64 need two blocks of 118, so the cuts fall at 64 and
// 182. With 160 MiB of X86 in front, the second block holds 96 such bytes of its 118 and takes the
// filter. Exactly half is not enough: twice 10 MiB does not exceed a block of 20.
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
    // Bounded by both lists, as a differing count has been reported above but does not stop the
    // test.
    for (size_t i = 0; i < got.size() && i < c.blocks.size(); ++i) {
      EXPECT_EQ(got[i].size, c.blocks[i].size) << c.what << " block " << i;
      EXPECT_EQ(got[i].filter, c.blocks[i].filter) << c.what << " block " << i;
    }
  }
}

// Files of `size` MiB each, the border before each.
std::vector<PlanFile> bordered(const std::vector<std::pair<uint32_t, LikeBorder>>& sizes) {
  std::vector<PlanFile> files;
  // No file suits a filter, so only sizes and borders shape these plans.
  for (const auto& [size, border] : sizes) files.push_back({size * MiB, None, border});
  return files;
}

std::vector<uint32_t> sizesInMiB(const std::vector<PlanFile>& files) {
  std::vector<uint32_t> out;
  // The division drops any rest, so cases keep to whole MiB.
  for (const Cut& c : cuts(files)) out.push_back(c.size / MiB);
  return out;
}

// The reach is 16 MiB, narrowed by what the blocks can hold. With borders at 60, 175 and 186 in
// 300 MiB, the first cut moves from 64 to 60; the second may lie from 172, so that the last block
// fits, to 188, so that its own does. From its place at 182, 186 is nearer than 175, which gives
// 60, 126 and 114.
TEST(BlockPlan, CutsMoveToTheBordersOfUnlikeFilesWithinTheirReach) {
  constexpr LikeBorder N = LikeBorder::None, A = LikeBorder::Alike, F = LikeBorder::Family,
                       K = LikeBorder::Kind;
  // 320 MiB: equal cuts at 64 and 192 MiB, and no room to spare; 300 MiB:
  // equal cuts at 64 and 182, each block free to grow to its most.
  struct Case {
    const char* what;
    std::vector<std::pair<uint32_t, LikeBorder>> files;
    std::vector<uint32_t> blocks;
  } cases[] = {
      {"likely copies: equal cuts", {{100, N}, {100, N}, {100, N}}, {64, 118, 118}},
      {"between two of a family, not two copies",
       {{58, N}, {3, A}, {3, N}, {3, N}, {233, A}},
       {58, 124, 118}},
      {"to the nearest family border", {{60, K}, {115, F}, {11, F}, {114, F}}, {60, 126, 114}},
      {"a kind's border before a nearer family's",
       {{49, N}, {11, K}, {4, F}, {112, N}, {124, F}},
       {49, 127, 124}},
      {"borders out of reach: equal cuts", {{47, F}, {150, F}, {103, F}}, {64, 118, 118}},
      {"the first block grows no longer", {{70, F}, {230, F}}, {64, 118, 118}},
      {"no border the blocks left cannot follow", {{60, K}, {132, K}, {128, K}}, {64, 128, 128}},
      {"an empty file's border counts", {{56, N}, {0, K}, {244, N}}, {56, 126, 118}},
      {"the first file's border is none", {{300, K}}, {64, 118, 118}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sizesInMiB(bordered(c.files)), c.blocks) << c.what;
  }
}

TEST(BlockPlan, BlocksOfCodeTakeTheCodesLiteralContext) {
  // Cut at 64 and 182 MiB: the first block is all X86, the second has only 36 of its 118 MiB in
  // X86, and the last has none.
  std::vector<PlanFile> files = {{100 * MiB, X86}, {200 * MiB, None}};
  std::vector<PlannedBlock> plan = planBlocks(files);
  // Fatal, unlike the other checks, because the lines below index up to plan[2].
  ASSERT_EQ(plan.size(), 3u);
  EXPECT_EQ(plan[0].context.lc, CodeContext.lc);
  EXPECT_EQ(plan[0].context.pb, CodeContext.pb);
  EXPECT_EQ(plan[2].filter, None);
  EXPECT_EQ(plan[2].context.lc, OtherContext.lc);
  EXPECT_EQ(plan[2].context.pb, OtherContext.pb);
}

}  // namespace
