/*
 * Checks the choice of encoder and slots with limits computed by slotMemory itself, so that the
 * cases sit exactly on its borders without spelling out what an encoder needs. A plan without
 * filters runs through a table of limits and thread counts. A second plan, with one filtered
 * block, tests when both forms may be packed at once. No block is packed here.
 */
#include "builder/package/compressed_write_memory.h"

#include <gtest/gtest.h>

#include "builder/package/block_packer.h"

namespace {

constexpr uint32_t MiB = 1u << 20;

// A stream of 200 MiB: a first block of 64 MiB, then two of 68.
const std::vector<PlannedBlock> Text = {
    {0, 64 * MiB, NoFilter}, {64 * MiB, 68 * MiB, NoFilter}, {132 * MiB, 68 * MiB, NoFilter}};
// The filtered block is the smaller one, so slotSize has to take its two maxima from different
// blocks: 68 MiB overall, 64 MiB with a filter.
const std::vector<PlannedBlock> Programs = {{0, 64 * MiB, XzFilterX86},
                                            {64 * MiB, 68 * MiB, NoFilter}};

TEST(PackingFor, EachEncoderStepTakesLessThanTheOneBefore) {
  SlotSize size = slotSize(Text);
  EXPECT_EQ(size.block, 68 * MiB);
  EXPECT_EQ(size.filtered, 0u);
  EXPECT_EQ(slotSize(Programs).filtered, 64 * MiB);
  // packingFor climbs the steps until one fits, which needs the memory to fall with every step.
  for (uint8_t step = 0; step < LastEncoderStep; ++step) {
    EXPECT_LT(slotMemory(size, step + 1), slotMemory(size, step)) << int(step);
  }
  EXPECT_EQ(packerDictionary(68 * MiB, 0), 68 * MiB);
  EXPECT_EQ(packerDictionary(68 * MiB, 3), 34 * MiB);
  EXPECT_EQ(packerDictionary(128 * MiB, LastEncoderStep), 1 * MiB);
}

TEST(PackingFor, TheEncoderFromTheLimitsTheSlotsFromWhatIsSpare) {
  // With 2 * slot0 + 1 spare, the division gives 2 slots, fewer than the 3 blocks. With slot0 - 1
  // granted, step 0 is a byte too large and step 1 is taken.
  const uint64_t slot0 = slotMemory(slotSize(Text), 0), slot3 = slotMemory(slotSize(Text), 3);
  const uint64_t last = slotMemory(slotSize(Text), LastEncoderStep);
  const uint64_t plenty = uint64_t{1} << 40;
  struct Case {
    const char* what;
    uint64_t granted, spare;
    uint32_t threads, processors;
    Packing expected;
  } cases[] = {
      {"one a block, fewer than processors", plenty, plenty, 0, 16, {0, 3, false}},
      {"one a processor", plenty, plenty, 0, 2, {0, 2, false}},
      {"as many as told", plenty, plenty, 1, 16, {0, 1, false}},
      {"told more than blocks", plenty, plenty, 7, 1, {0, 3, false}},
      {"as many as are spare", plenty, 2 * slot0 + 1, 0, 16, {0, 2, false}},
      {"one, however little is spare", plenty, 1, 0, 16, {0, 1, false}},
      {"one slot granted exactly", slot0, slot0, 0, 16, {0, 1, false}},
      {"a byte less: hash chains", slot0 - 1, slot0, 0, 16, {1, 1, false}},
      {"a smaller dictionary, two at once", slot3, 2 * slot3, 0, 16, {3, 2, false}},
      {"the smallest", last, last, 0, 16, {LastEncoderStep, 1, false}},
      {"nothing fits", last - 1, last - 1, 0, 16, {LastEncoderStep, 0, false}},
  };
  for (const Case& c : cases) {
    Packing p = packingFor(Text, {c.granted, c.spare}, c.threads, c.processors);
    EXPECT_EQ(p.step, c.expected.step) << c.what;
    EXPECT_EQ(p.slots, c.expected.slots) << c.what;
    EXPECT_EQ(p.variantsAtOnce, c.expected.variantsAtOnce) << c.what;
  }
}

// An executable's two forms at once only where both encoders of every slot fit.
TEST(PackingFor, BothFormsAtOnceWhereThereIsRoom) {
  SlotSize size = slotSize(Programs);
  // Two blocks make two slots, and 2 * both is exactly what they need with two encoders each. A
  // byte less keeps both slots and gives up packing the two forms at once.
  uint64_t both = slotMemory(size, 0, 2), plenty = uint64_t{1} << 40;
  EXPECT_TRUE(packingFor(Programs, {plenty, 2 * both}, 0, 16).variantsAtOnce);
  Packing tight = packingFor(Programs, {plenty, 2 * both - 1}, 0, 16);
  EXPECT_EQ(tight.slots, 2u);
  EXPECT_FALSE(tight.variantsAtOnce);
  EXPECT_EQ(packingFor({}, {plenty, plenty}, 0, 16).slots, 0u);
}

}  // namespace
