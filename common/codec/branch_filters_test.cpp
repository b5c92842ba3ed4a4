#include "common/codec/branch_filters.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/lzma_pieces.h"
#include "tests/support/sample_data.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes decoded(Bytes bytes) {
  X86Decoder filter;
  filter.decode(bytes.data(), bytes.size());
  return bytes;
}

TEST(X86Decoder, TurnsAbsoluteTargetsBackIntoRelativeOnes) {
  const struct {
    const char* name;
    Bytes in;
    Bytes out;
  } cases[] = {
      {"call at 0", {0xE8, 0x05, 0x10, 0x00, 0x00}, {0xE8, 0x00, 0x10, 0x00, 0x00}},
      {"jump after a nop",
       {0x90, 0xE9, 0x06, 0x10, 0x00, 0x00},
       {0x90, 0xE9, 0x00, 0x10, 0x00, 0x00}},
      {"backwards, the high byte from bit 24",
       {0x90, 0x90, 0x90, 0x90, 0xE8, 0x00, 0x00, 0x00, 0x00},
       {0x90, 0x90, 0x90, 0x90, 0xE8, 0xF7, 0xFF, 0xFF, 0xFF}},
      {"no high byte: left alone", {0xE8, 0x05, 0x10, 0x00, 0x12}, {0xE8, 0x05, 0x10, 0x00, 0x12}},
      {"too short for an operand", {0x90, 0xE8, 0x05, 0x10, 0x00}, {0x90, 0xE8, 0x05, 0x10, 0x00}},
  };
  for (const auto& c : cases) EXPECT_EQ(decoded(c.in), c.out) << c.name;
}

TEST(X86Decoder, HoldsBackWhatMayStartAnOperand) {
  X86Decoder filter;
  Bytes four{0x90, 0x90, 0x90, 0x90};
  EXPECT_EQ(filter.decode(four.data(), four.size()), 0u);
  Bytes seven{0x90, 0x90, 0x90, 0xE8, 0x05, 0x10, 0x00};
  EXPECT_EQ(filter.decode(seven.data(), seven.size()), 3u);
  Bytes converted{0xE8, 0x05, 0x10, 0x00, 0x00};
  EXPECT_EQ(filter.decode(converted.data(), converted.size()), 5u);
}

TEST(X86Decoder, GivesTheSameBytesHoweverTheStreamIsCut) {
  Bytes code = sampleX86(20000);
  Bytes whole = code;
  x86DecodeInPieces(whole, whole.size());
  EXPECT_NE(whole, code);
  for (size_t piece : {1, 2, 3, 4, 5, 6, 7, 13, 4096}) {
    Bytes pieces = code;
    x86DecodeInPieces(pieces, piece);
    EXPECT_EQ(pieces, whole) << "pieces of " << piece;
  }
}

}  // namespace
