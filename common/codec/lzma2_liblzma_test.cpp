// Our decoders against liblzma's encoder and decoder; on Windows, the
// decoder as the stub builds it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/codec/lzma2_decoder.h"
#include "tests/support/liblzma_reference.h"
#include "tests/support/lzma_pieces.h"
#include "tests/support/sample_data.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

Bytes runs(size_t size) {
  Bytes bytes;
  for (size_t run = 1; bytes.size() < size; run = run * 3 % 1000 + 1)
    bytes.insert(bytes.end(), run, static_cast<uint8_t>('a' + run % 7));
  bytes.resize(size);
  return bytes;
}

// The chunk kinds of a well-formed stream, as "uncompressed+reset",
// "uncompressed", "lzma", "lzma+state", "lzma+props", "lzma+dictionary".
std::set<std::string> chunkKinds(const Bytes& stream) {
  static const char* const lzma[] = {"lzma", "lzma+state", "lzma+props", "lzma+dictionary"};
  std::set<std::string> kinds;
  for (size_t at = 0; at < stream.size() && stream[at] != 0;) {
    uint8_t control = stream[at];
    if (control < 0x80) {
      kinds.insert(control == 1 ? "uncompressed+reset" : "uncompressed");
      at += 3 + (stream[at + 1] << 8 | stream[at + 2]) + 1;
    } else {
      kinds.insert(lzma[(control >> 5) & 3]);
      at += 5 + (control >= 0xC0) + (stream[at + 3] << 8 | stream[at + 4]) + 1;
    }
  }
  return kinds;
}

struct Sample {
  const char* name;
  Bytes data;
  bool x86 = false;
};

std::vector<Sample> samples() {
  return {
      {"empty", {}},
      {"one byte", {0x42}},
      {"runs", runs(1 << 20)},
      {"random", sampleRandom(300000)},
      {"text", sampleText(1 << 20)},
      {"binary", sampleBinary(1 << 20)},
      {"text, random, text",
       join({sampleText(200000, 2), sampleRandom(200000, 2), sampleText(200000, 3)})},
      {"x86 code through the x86 filter", sampleX86(1 << 20), true},
  };
}

constexpr uint32_t Dictionary = 1u << 20;

TEST(Lzma2AgainstLiblzma, DecodesWhatLiblzmaEncodes) {
  for (const Sample& s : samples()) {
    Bytes stream = liblzmaEncode(s.data, Dictionary, s.x86);
    ASSERT_FALSE(stream.empty()) << s.name;
    Pieces whole;
    whole.x86 = s.x86;
    PiecewiseResult ours = decodeInPieces(stream, Dictionary, whole);
    EXPECT_EQ(ours.broken, "") << s.name;
    EXPECT_EQ(ours.status, Lzma2Status::Done) << s.name;
    EXPECT_TRUE(ours.bytes == s.data) << s.name;
    // Odd pieces on both sides, and a dictionary that wraps.
    Pieces odd = whole;
    odd.in = 997;
    odd.out = 4099;
    PiecewiseResult small = decodeInPieces(liblzmaEncode(s.data, 65536, s.x86), 65536, odd);
    EXPECT_EQ(small.status, Lzma2Status::Done) << s.name;
    EXPECT_TRUE(small.bytes == s.data) << s.name;
  }
}

TEST(Lzma2AgainstLiblzma, StreamsHoldEveryChunkKind) {
  Bytes mixed = join({sampleText(200000, 2), sampleRandom(200000, 2), sampleText(200000, 3)});
  std::set<std::string> kinds = chunkKinds(liblzmaEncode(mixed, Dictionary, false));
  for (const char* kind : {"uncompressed", "lzma", "lzma+state", "lzma+dictionary"})
    EXPECT_EQ(kinds.count(kind), 1u) << kind;
  EXPECT_EQ(
      chunkKinds(liblzmaEncode(sampleRandom(1000), Dictionary, false)).count("uncompressed+reset"),
      1u);
}

TEST(Lzma2AgainstLiblzma, ByteByByteGivesWhatAllAtOnceGives) {
  for (const Sample& s : {Sample{"text", sampleText(40000)},
                          Sample{"text, random", join({sampleText(70000), sampleRandom(70000)})},
                          Sample{"x86", sampleX86(40000), true}}) {
    Bytes stream = liblzmaEncode(s.data, Dictionary, s.x86);
    Pieces single;
    single.in = 1;
    single.out = 1;
    single.x86 = s.x86;
    PiecewiseResult bytewise = decodeInPieces(stream, Dictionary, single);
    EXPECT_EQ(bytewise.broken, "") << s.name;
    EXPECT_EQ(bytewise.status, Lzma2Status::Done) << s.name;
    EXPECT_TRUE(bytewise.bytes == s.data) << s.name;
  }
}

TEST(Lzma2AgainstLiblzma, StreamsCutAnywhereWantMoreOrRefuse) {
  Bytes data = join({sampleText(3000), sampleRandom(300), sampleText(1000, 5)});
  Bytes stream = liblzmaEncode(data, Dictionary, false);
  Pieces whole;
  whole.outLimit = data.size() + 1;
  for (size_t cut = 0; cut < stream.size(); ++cut) {
    PiecewiseResult r = decodeInPieces(stream.data(), cut, Dictionary, whole);
    EXPECT_EQ(r.broken, "") << "cut at " << cut;
    EXPECT_NE(r.status, Lzma2Status::Done) << "cut at " << cut;
    ASSERT_LE(r.bytes.size(), data.size()) << "cut at " << cut;
    EXPECT_TRUE(std::equal(r.bytes.begin(), r.bytes.end(), data.begin())) << "cut at " << cut;
    EXPECT_FALSE(liblzmaDecode(stream.data(), cut, Dictionary, false, data.size()).done);
  }
}

TEST(Lzma2AgainstLiblzma, RefusesAMatchPastTheDictionaryAsLiblzmaDoes) {
  Bytes random = sampleRandom(20000);
  Bytes data = join({random, Bytes(random.begin(), random.begin() + 3000)});
  Bytes stream = liblzmaEncode(data, Dictionary, false);
  EXPECT_EQ(decodeInPieces(stream, Dictionary).status, Lzma2Status::Done);
  EXPECT_TRUE(liblzmaDecode(stream.data(), stream.size(), Dictionary, false, data.size()).done);
  EXPECT_EQ(decodeInPieces(stream, 16384).status, Lzma2Status::Error);
  EXPECT_FALSE(liblzmaDecode(stream.data(), stream.size(), 16384, false, data.size()).done);
}

}  // namespace
