#include "common/codec/lzma2_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/lzma_craft.h"
#include "tests/support/lzma_pieces.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

const Bytes End{0x00};

Bytes pattern(size_t n) {
  Bytes bytes(n);
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i * 131 + (i >> 7));
  return bytes;
}

// Literals, then one match: the chunk with control `reset`.
Bytes lzmaChunk(uint8_t reset, const std::string& literals, uint32_t distance, uint32_t length,
                uint8_t properties = 0x5D, LzmaChunkWriter::Faults faults = {}) {
  LzmaChunkWriter writer(properties);
  for (char c : literals) writer.literal(static_cast<uint8_t>(c));
  if (length) writer.match(distance, length);
  return writer.chunk(reset, faults);
}

Bytes withByte(Bytes bytes, size_t at, uint8_t value) {
  bytes[at] = value;
  return bytes;
}

Bytes chunksInSequence() {
  LzmaChunkWriter writer;
  writer.literal('a');
  writer.literal('b');
  Bytes first = writer.chunk(0xE0);
  writer.literal('c');
  Bytes carriedOn = writer.chunk(0x80);
  writer.resetState();
  writer.literal('d');
  Bytes stateReset = writer.chunk(0xA0);
  return join({first, carriedOn, stateReset, uncompressedChunk(false, bytesOf("ef")), End});
}

// A dictionary of 4 KiB that wraps many times, matches reaching across its end.
struct Wrapping {
  Bytes stream;
  Bytes expected;
};
Wrapping wrappingStream(uint32_t distance) {
  Wrapping w;
  w.expected = pattern(5000);
  w.stream = uncompressedChunk(true, w.expected);
  LzmaChunkWriter writer(0x5D, 5000);
  for (int i = 0; i < 100; ++i) {
    writer.match(distance, 273);
    for (int k = 0; k < 273; ++k)
      w.expected.push_back(w.expected[w.expected.size() - distance - 1]);
  }
  w.stream = join({w.stream, writer.chunk(0xC0), End});
  return w;
}

struct Case {
  const char* name;
  Bytes stream;
  Lzma2Status status;
  Bytes expected;  // for Done, and what comes out before a refusal
  uint32_t dictionarySize = 4096;
};

std::vector<Case> cases() {
  Bytes five000 = pattern(5000);
  LzmaChunkWriter farthest(0x5D, 5000);
  farthest.match(4095, 2);
  LzmaChunkWriter tooFar(0x5D, 5000);
  tooFar.match(4096, 2);
  LzmaChunkWriter propsAfterCopy(0x5D, 2);
  propsAfterCopy.match(1, 4);
  LzmaChunkWriter stateAfterCopy(0x5D, 2);
  stateAfterCopy.match(1, 4);
  Wrapping wrapping = wrappingStream(4095);
  Bytes aaa = bytesOf("aaaaaa");
  return {
      {"end chunk only", End, Lzma2Status::Done, {}},
      {"uncompressed with dictionary reset", join({uncompressedChunk(true, bytesOf("abc")), End}),
       Lzma2Status::Done, bytesOf("abc")},
      {"uncompressed without reset after one with",
       join({uncompressedChunk(true, bytesOf("ab")), uncompressedChunk(false, bytesOf("cd")), End}),
       Lzma2Status::Done, bytesOf("abcd")},
      {"first chunk uncompressed without reset",
       join({uncompressedChunk(false, bytesOf("abc")), End}),
       Lzma2Status::Error,
       {}},
      {"lzma with dictionary reset", join({lzmaChunk(0xE0, "a", 0, 5), End}), Lzma2Status::Done,
       aaa},
      {"lzma chunks carried on, state reset, then uncompressed", chunksInSequence(),
       Lzma2Status::Done, bytesOf("abcdef")},
      {"first lzma chunk without dictionary reset",
       join({lzmaChunk(0xC0, "a", 0, 5), End}),
       Lzma2Status::Error,
       {}},
      {"new properties after an uncompressed reset",
       join({uncompressedChunk(true, bytesOf("xy")), propsAfterCopy.chunk(0xC0), End}),
       Lzma2Status::Done, bytesOf("xyxyxy")},
      {"state reset without the properties a dictionary reset needs",
       join({lzmaChunk(0xE0, "a", 0, 0), uncompressedChunk(true, bytesOf("xy")),
             stateAfterCopy.chunk(0xA0), End}),
       Lzma2Status::Error, bytesOf("axy")},
      {"control byte 0x03", join({uncompressedChunk(true, bytesOf("a")), Bytes{0x03}}),
       Lzma2Status::Error, bytesOf("a")},
      {"lc 4", join({lzmaChunk(0xE0, "a", 0, 5, 4), End}), Lzma2Status::Done, aaa},
      {"lp 4", join({lzmaChunk(0xE0, "a", 0, 5, 36), End}), Lzma2Status::Done, aaa},
      {"pb 4", join({lzmaChunk(0xE0, "a", 0, 5, 180), End}), Lzma2Status::Done, aaa},
      {"lc + lp above 4", join({lzmaChunk(0xE0, "a", 0, 5, 13), End}), Lzma2Status::Error, {}},
      {"properties above 224",
       join({lzmaChunk(0xE0, "a", 0, 5, 225), End}),
       Lzma2Status::Error,
       {}},
      {"range coder not starting with 0",
       join({withByte(lzmaChunk(0xE0, "a", 0, 5), 6, 1), End}),
       Lzma2Status::Error,
       {}},
      {"match to the first byte", join({lzmaChunk(0xE0, "ab", 1, 2), End}), Lzma2Status::Done,
       bytesOf("abab")},
      {"match before the first byte", join({lzmaChunk(0xE0, "a", 1, 2), End}), Lzma2Status::Error,
       bytesOf("a")},
      {"match to the dictionary's far end",
       join({uncompressedChunk(true, five000), farthest.chunk(0xC0), End}), Lzma2Status::Done,
       join({five000, Bytes(five000.begin() + 904, five000.begin() + 906)})},
      {"match past the dictionary",
       join({uncompressedChunk(true, five000), tooFar.chunk(0xC0), End}), Lzma2Status::Error,
       five000},
      {"matches across the dictionary's wrap", wrapping.stream, Lzma2Status::Done,
       wrapping.expected},
      {"unpacked size short of the symbols",
       join({lzmaChunk(0xE0, "abc", 0, 0, 0x5D, {-1, 0, 0}), End}), Lzma2Status::Error,
       bytesOf("ab")},
      {"match running past the unpacked size",
       join({lzmaChunk(0xE0, "a", 0, 10, 0x5D, {-3, 0, 0}), End}), Lzma2Status::Error,
       bytesOf("aaaaaaaa")},
      {"packed size past the range coder's end",
       join({lzmaChunk(0xE0, "abc", 0, 0, 0x5D, {0, 1, 0}), End}), Lzma2Status::Error,
       bytesOf("abc")},
      {"packed size short of the range coder's bytes",
       join({lzmaChunk(0xE0, "abc", 0, 0, 0x5D, {0, 0, 0, -1}), End}),
       Lzma2Status::Error,
       {}},
      {"range coder ending with code 1", join({lzmaChunk(0xE0, "abc", 0, 0, 0x5D, {0, 0, 1}), End}),
       Lzma2Status::Error, bytesOf("abc")},
      {"no end chunk", uncompressedChunk(true, bytesOf("abc")), Lzma2Status::NeedInput,
       bytesOf("abc")},
  };
}

TEST(Lzma2Decoder, DecodesOrRefusesEachCaseAllAtOnceAndByteByByte) {
  for (const Case& c : cases()) {
    PiecewiseResult whole = decodeInPieces(c.stream, c.dictionarySize);
    EXPECT_EQ(whole.broken, "") << c.name;
    EXPECT_EQ(whole.status, c.status) << c.name;
    if (c.status == Lzma2Status::Done) {
      EXPECT_EQ(whole.bytes, c.expected) << c.name;
    } else {
      // What comes out before the refusal is the stream's true beginning.
      ASSERT_LE(c.expected.size(), whole.bytes.size()) << c.name;
      EXPECT_TRUE(std::equal(c.expected.begin(), c.expected.end(), whole.bytes.begin())) << c.name;
    }
    Pieces single;
    single.in = 1;
    single.out = 1;
    PiecewiseResult bytewise = decodeInPieces(c.stream, c.dictionarySize, single);
    EXPECT_EQ(bytewise.broken, "") << c.name;
    EXPECT_EQ(bytewise.status, whole.status) << c.name;
    if (c.status == Lzma2Status::Done) {
      EXPECT_EQ(bytewise.bytes, whole.bytes) << c.name;
    }
  }
}

TEST(Lzma2Decoder, CutStreamsWantMoreOrRefuseAndOnlyGiveTheirBeginning) {
  for (const Case& c : cases()) {
    if (c.status != Lzma2Status::Done || c.stream.size() > 2000) continue;
    for (size_t cut = 0; cut < c.stream.size(); ++cut) {
      PiecewiseResult r = decodeInPieces(c.stream.data(), cut, c.dictionarySize, {});
      EXPECT_EQ(r.broken, "") << c.name << " cut at " << cut;
      EXPECT_NE(r.status, Lzma2Status::Done) << c.name << " cut at " << cut;
      ASSERT_LE(r.bytes.size(), c.expected.size()) << c.name << " cut at " << cut;
      EXPECT_TRUE(std::equal(r.bytes.begin(), r.bytes.end(), c.expected.begin()))
          << c.name << " cut at " << cut;
    }
  }
}

TEST(Lzma2Decoder, KeepsGivingItsVerdict) {
  Bytes stream = join({uncompressedChunk(true, bytesOf("abc")), End, Bytes{0x55}});
  Lzma2Decoder decoder;
  ASSERT_TRUE(decoder.start(4096));
  uint8_t out[8];
  size_t inPos = 0, outPos = 0;
  EXPECT_EQ(decoder.decode(stream.data(), stream.size(), &inPos, out, sizeof out, &outPos),
            Lzma2Status::Done);
  EXPECT_EQ(inPos, stream.size() - 1);  // nothing past the end chunk is read
  EXPECT_EQ(decoder.decode(stream.data(), stream.size(), &inPos, out, sizeof out, &outPos),
            Lzma2Status::Done);
  Bytes bad{0x03};
  inPos = 0;
  ASSERT_TRUE(decoder.start(4096));
  EXPECT_EQ(decoder.decode(bad.data(), 1, &inPos, out, sizeof out, &outPos), Lzma2Status::Error);
  inPos = 0;
  EXPECT_EQ(decoder.decode(stream.data(), stream.size(), &inPos, out, sizeof out, &outPos),
            Lzma2Status::Error);
  // A new stream after a refused one.
  ASSERT_TRUE(decoder.start(4096));
  inPos = outPos = 0;
  EXPECT_EQ(decoder.decode(stream.data(), stream.size(), &inPos, out, sizeof out, &outPos),
            Lzma2Status::Done);
  EXPECT_EQ(Bytes(out, out + outPos), bytesOf("abc"));
}

TEST(Lzma2Decoder, ReportsAFullOutputBeforeTheEnd) {
  Bytes stream = join({uncompressedChunk(true, bytesOf("abcd")), End});
  Lzma2Decoder decoder;
  ASSERT_TRUE(decoder.start(4096));
  uint8_t out[4];
  size_t inPos = 0, outPos = 0;
  EXPECT_EQ(decoder.decode(stream.data(), stream.size(), &inPos, out, 3, &outPos),
            Lzma2Status::OutputFull);
  EXPECT_EQ(outPos, 3u);
  // Exactly full at the end: the end chunk still counts.
  EXPECT_EQ(decoder.decode(stream.data(), stream.size(), &inPos, out, 4, &outPos),
            Lzma2Status::Done);
  EXPECT_EQ(Bytes(out, out + 4), bytesOf("abcd"));
}

TEST(Lzma2Decoder, DictionarySizesOfThePropertyByte) {
  const struct {
    uint8_t property;
    uint32_t size;
  } sizes[] = {{0, 4096},      {1, 6144},      {18, 2u << 20},
               {19, 3u << 20}, {39, 3u << 30}, {40, 0xFFFFFFFFu}};
  for (const auto& s : sizes) {
    uint32_t size = 0;
    EXPECT_TRUE(lzma2DictionarySize(s.property, &size));
    EXPECT_EQ(size, s.size) << int(s.property);
  }
  uint32_t size = 7;
  EXPECT_FALSE(lzma2DictionarySize(41, &size));
  EXPECT_EQ(size, 7u);
}

}  // namespace
