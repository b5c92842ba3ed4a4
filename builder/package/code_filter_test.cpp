/*
 * Builds small file heads, whole or damaged, and checks for each whether codeFilter answers with
 * the x86 filter.
 */
#include "builder/package/code_filter.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/codec/branch_filters.h"

namespace {

// An MZ header pointing to a PE header at 0x80 for `machine`.
std::vector<uint8_t> executable(uint16_t machine, uint32_t peAt = 0x80) {
  std::vector<uint8_t> head(0x200);
  head[0] = 'M';
  head[1] = 'Z';
  // Lowest byte first, as the header is read back.
  for (int i = 0; i < 4; ++i) head[0x3C + i] = static_cast<uint8_t>(peAt >> (8 * i));
  // A PE header that would not fit is left out, and only the offset points to it.
  if (peAt + 6 <= head.size()) {
    head[peAt] = 'P';
    head[peAt + 1] = 'E';
    head[peAt + 4] = static_cast<uint8_t>(machine);
    head[peAt + 5] = static_cast<uint8_t>(machine >> 8);
  }
  return head;
}

TEST(CodeFilter, TheX86FilterForExecutablesOfX86MachinesOnly) {
  std::vector<uint8_t> noPe = executable(0x014C);
  // Spoils the signature's second byte while the offset stays good.
  noPe[0x81] = 'X';
  struct Case {
    const char* what;
    std::vector<uint8_t> head;
    // May be less than the head holds: 0x84 ends just behind the signature, before the machine
    // number.
    size_t n;
    bool x86;
  } cases[] = {
      {"i386", executable(0x014C), 0x200, true},
      {"AMD64", executable(0x8664), 0x200, true},
      {"ARM64", executable(0xAA64), 0x200, false},
      {"MZ without PE", noPe, 0x200, false},
      {"PE header past the head", executable(0x014C, 0x1000), 0x200, false},
      {"head cut inside the PE header", executable(0x014C), 0x84, false},
      {"a text", std::vector<uint8_t>(0x200, 'M'), 0x200, false},
      {"nothing", {}, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(codeFilter(c.head.data(), c.n) == XzFilterX86, c.x86) << c.what;
}

}  // namespace
