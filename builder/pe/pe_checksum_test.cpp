#include "builder/pe/pe_checksum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "test_programs.h"
#include "tests/support/builder/pe_bytes.h"

namespace {

// The same seed gives the same bytes on each run; the unsigned arithmetic wraps by definition.
std::vector<uint8_t> bytesOf(size_t n, uint32_t seed) {
  std::vector<uint8_t> b(n);
  for (size_t i = 0; i < n; ++i) {
    seed = seed * 1103515245u + 12345u;
    b[i] = static_cast<uint8_t>(seed >> 16);
  }
  return b;
}

// Everything but the field, in pieces of `piece` bytes, last piece first.
uint32_t inPieces(const std::vector<uint8_t>& b, size_t field, size_t piece) {
  PeChecksum sum;
  std::vector<std::pair<size_t, size_t>> spans;
  // A piece that covers the field is split around it: for 1000 bytes, field 216 and piece 4096 the
  // spans are 0 to 216 and 220 to 1000. Pieces of 1 or 3 bytes also make spans start at odd
  // offsets.
  for (size_t at = 0; at < b.size(); at += piece) {
    size_t end = std::min(at + piece, b.size());
    if (at < field) spans.push_back({at, std::min(end, field)});
    if (end > field + 4) spans.push_back({std::max(at, field + 4), end});
  }
  for (auto span = spans.rbegin(); span != spans.rend(); ++span) {
    sum.add(span->first, b.data() + span->first, span->second - span->first);
  }
  return sum.value(b.size());
}

// Every byte, in pieces of `piece` bytes in order, the field left to addAround.
uint32_t aroundTheField(const std::vector<uint8_t>& b, size_t field, size_t piece) {
  PeChecksum sum;
  for (size_t at = 0; at < b.size(); at += piece) {
    sum.addAround(static_cast<uint32_t>(field), at, b.data() + at, std::min(piece, b.size() - at));
  }
  return sum.value(b.size());
}

TEST(PeChecksum, MatchesTheWordByWordSumHoweverTheBytesArrive) {
  struct Case {
    std::vector<uint8_t> bytes;
    size_t field;
  };
  const Case cases[] = {
      {bytesOf(1000, 1), 216},
      {bytesOf(1001, 2), 216},                    // odd length: the last byte is a low half
      {bytesOf(3 << 20, 3), 128},                 // longer than one run of words
      {std::vector<uint8_t>(64, 0), 8},           // only zeros: the sum stays 0
      {std::vector<uint8_t>(64, 0xFF), 8},        // a multiple of 0xFFFF is 0xFFFF, not 0
      {{0xFF, 0xFF, 0, 0, 0, 0, 0x02, 0x00}, 2},  // 0xFFFF + 2 carries round to 2
  };
  for (const Case& c : cases) {
    uint32_t expected = pe_testing::loaderChecksum(c.bytes, c.field);
    for (size_t piece : {size_t{1}, size_t{3}, size_t{4096}, c.bytes.size()}) {
      if (piece < 4096 && c.bytes.size() > 4096) continue;  // byte by byte takes long
      EXPECT_EQ(inPieces(c.bytes, c.field, piece), expected)
          << c.bytes.size() << " bytes in pieces of " << piece;
      // Pieces of 1 and 3 bytes cut the field, which sits at an even offset.
      EXPECT_EQ(aroundTheField(c.bytes, c.field, piece), expected)
          << c.bytes.size() << " bytes in pieces of " << piece << ", the field among them";
    }
  }
}

TEST(PeChecksum, FindsTheFieldOfTheStub) {
  std::vector<uint8_t> stub = pe_testing::readProgram(StubProgram);
  ASSERT_FALSE(stub.empty());
  uint32_t field = 0;
  ASSERT_TRUE(peChecksumOffset(stub.data(), stub.size(), &field));
  EXPECT_EQ(field, pe_testing::get32(stub, 0x3C) + 4 + 20 + 64);
  EXPECT_EQ(pe_testing::get32(stub, field), pe_testing::loaderChecksum(stub, field))
      << "the linker's own sum";
  // Keeps three of the field's four bytes, so only the final read can fail.
  std::vector<uint8_t> head(stub.begin(), stub.begin() + field + 3);
  EXPECT_FALSE(peChecksumOffset(head.data(), head.size(), &field)) << "cut inside the field";
  stub[pe_testing::get32(stub, 0x3C)] = 'X';
  EXPECT_FALSE(peChecksumOffset(stub.data(), stub.size(), &field)) << "no PE signature";
}

}  // namespace
