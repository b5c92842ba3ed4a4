/*
 * Writes LZMA2 chunks symbol by symbol. literal() and match() turn a symbol into binary decisions,
 * bit() and direct() narrow the range coder's interval by them, shiftLow() moves finished bytes
 * into bytes_, and chunk() flushes the coder and puts the header in front. Probabilities, state
 * and position live on across chunks, so symbols have to be written in stream order, with
 * resetState() called before those of a chunk that resets the state. The functions outside the
 * class join such chunks and copied ones into whole streams.
 */
#include "tests/support/lzma_craft.h"

#include <stdlib.h>

#include "common/format/package_format.h"

namespace {

// Probability tables, each keyed by the decoder's index within it.
enum Table : uint32_t {
  IsMatch = 1,
  IsRep,
  DistSlot,
  Special,
  Align,
  MatchLength,
  Literal,
};

// The table takes the top eight bits, so an index has to stay below 2^24 or it would run into
// another table's keys.
uint32_t key(Table table, uint32_t index) { return table << 24 | index; }

void putSizes(std::vector<uint8_t>& out, uint32_t sizeLessOne) {
  out.push_back(static_cast<uint8_t>(sizeLessOne >> 8));
  out.push_back(static_cast<uint8_t>(sizeLessOne));
}

}  // namespace

// Takes 1 to 65536 bytes, since the header holds the size less one in 16 bits, high byte first.
std::vector<uint8_t> uncompressedChunk(bool dictionaryReset, const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> out{static_cast<uint8_t>(dictionaryReset ? 1 : 2)};
  putSizes(out, static_cast<uint32_t>(bytes.size() - 1));
  out.insert(out.end(), bytes.begin(), bytes.end());
  return out;
}

// One-byte copied chunks (4 bytes each), then one of `last` bytes: the head's
// own data lies that much further from the buffer's end than its output.
CraftedStream inPlaceEdge(const std::vector<uint8_t>& head, size_t headerSize,
                          const std::vector<uint8_t>& headBytes, uint32_t beyond) {
  uint64_t data = head.size() - headerSize, out = headBytes.size();
  for (uint32_t ones = 1; ones < 70000; ++ones) {
    for (uint32_t last = 1; last <= 64; ++last) {
      // What the head unpacks to, then everything packed from the head's data on: that data, 4
      // bytes for each one-byte chunk, 3 of header and `last` bytes for the final chunk, and the
      // end marker. With 1000 bytes out, 1000 of data and one chunk of each kind holding one byte,
      // that is 2009.
      uint64_t end = out + data + 4 * ones + (last + 3) + 1;
      if (end != inPlaceSize(static_cast<uint32_t>(out + ones + last)) + beyond) continue;
      CraftedStream stream{head, headBytes};
      for (uint32_t i = 0; i < ones + last; ++i) {
        uint8_t byte = static_cast<uint8_t>('a' + i % 26);
        if (i < ones) {
          std::vector<uint8_t> chunk = uncompressedChunk(false, {byte});
          stream.packed.insert(stream.packed.end(), chunk.begin(), chunk.end());
        }
        stream.bytes.push_back(byte);
      }
      std::vector<uint8_t> tail(stream.bytes.end() - last, stream.bytes.end());
      std::vector<uint8_t> chunk = uncompressedChunk(false, tail);
      stream.packed.insert(stream.packed.end(), chunk.begin(), chunk.end());
      stream.packed.push_back(0);
      return stream;
    }
  }
  abort();
}

std::vector<CraftedStream> inPlaceEdges(uint32_t beyond) {
  std::vector<uint8_t> copied(1000, 'c');
  LzmaChunkWriter writer;
  writer.literal('m');
  for (int i = 0; i < 40; ++i) writer.match(0, 273);
  // The header sizes are those up to the first byte that depends on the symbols: 3 for a copied
  // chunk; for the LZMA one 6 of chunk header, properties included, and the 5 that start the range
  // coder.
  return {inPlaceEdge(uncompressedChunk(true, copied), 3, copied, beyond),
          inPlaceEdge(writer.chunk(0xE0), 11, std::vector<uint8_t>(1 + 40 * 273, 'm'), beyond)};
}

LzmaChunkWriter::LzmaChunkWriter(uint8_t properties, uint32_t position)
    : properties_(properties), start_(position), position_(position) {}

// A byte cannot go out while a later addition may still carry into it. cache_ holds the oldest
// such byte, and cacheSize_ counts it and the 0xFF bytes behind it. With cache_ 0x12, cacheSize_ 3
// and a carry, 0x13 0x00 0x00 go out; without one, 0x12 0xFF 0xFF.
void LzmaChunkWriter::shiftLow() {
  if (static_cast<uint32_t>(low_) < 0xFF000000u || (low_ >> 32) != 0) {
    uint8_t carry = static_cast<uint8_t>(low_ >> 32);
    uint8_t pending = cache_;
    do {
      bytes_.push_back(static_cast<uint8_t>(pending + carry));
      pending = 0xFF;
    } while (--cacheSize_);
    cache_ = static_cast<uint8_t>(low_ >> 24);
  }
  ++cacheSize_;
  low_ = (low_ & 0x00FFFFFFu) << 8;
}

// The probability is that of a 0, out of 2048, and a key not used before starts at 1024. A 0 then
// raises it to 1056, a 1 lowers it to 992. The decoder has to make the same steps, so the shifts
// must not change.
void LzmaChunkWriter::bit(uint32_t k, unsigned value) {
  uint16_t& p = probabilities_.try_emplace(k, uint16_t{1024}).first->second;
  uint32_t bound = (range_ >> 11) * p;
  if (value == 0) {
    range_ = bound;
    p = static_cast<uint16_t>(p + ((2048 - p) >> 5));
  } else {
    low_ += bound;
    range_ -= bound;
    p = static_cast<uint16_t>(p - (p >> 5));
  }
  while (range_ < (1u << 24)) {
    range_ <<= 8;
    shiftLow();
  }
}

// Codes the highest bit first. The node is the bits so far behind a leading 1, so the value 5 in 3
// bits uses the probabilities at k + 1, k + 3 and k + 6.
void LzmaChunkWriter::tree(uint32_t k, uint32_t value, unsigned bits) {
  uint32_t node = 1;
  for (unsigned i = bits; i-- > 0;) {
    unsigned b = (value >> i) & 1;
    bit(k + node, b);
    node = node << 1 | b;
  }
}

void LzmaChunkWriter::reverseTree(uint32_t k, uint32_t value, unsigned bits) {
  uint32_t node = 1;
  for (unsigned i = 0; i < bits; ++i) {
    unsigned b = (value >> i) & 1;
    bit(k + node, b);
    node = node << 1 | b;
  }
}

// Bits without a probability: each halves the range, and a 1 takes the upper half.
void LzmaChunkWriter::direct(uint32_t value, unsigned bits) {
  for (unsigned i = bits; i-- > 0;) {
    range_ >>= 1;
    if ((value >> i) & 1) low_ += range_;
    while (range_ < (1u << 24)) {
      range_ <<= 8;
      shiftLow();
    }
  }
}

// `value` is the match length less 2. Values 0-7 and 8-15 take 3-bit trees chosen by the position,
// 16-271 one shared 8-bit tree; the offsets keep the trees' keys apart.
void LzmaChunkWriter::length(uint32_t table, uint32_t value) {
  uint32_t base = key(MatchLength, table << 12);
  if (value < 8) {
    bit(base, 0);
    tree(base + 0x10 + posState() * 8, value, 3);
  } else if (value < 16) {
    bit(base, 1);
    bit(base + 1, 0);
    tree(base + 0x100 + posState() * 8, value - 8, 3);
  } else {
    bit(base, 1);
    bit(base + 1, 1);
    tree(base + 0x200, value - 16, 8);
  }
}

void LzmaChunkWriter::resetState() {
  probabilities_.clear();
  state_ = 0;
}

void LzmaChunkWriter::literal(uint8_t byte) {
  // After a match, LZMA codes a literal against the byte at the last distance, which this writer
  // cannot look up because it keeps no dictionary.
  if (state_ >= 7) abort();
  unsigned lc = properties_ % 9;
  unsigned lp = properties_ / 9 % 5;
  bit(key(IsMatch, state_ * 16 + posState()), 0);
  uint32_t context = ((position_ & ((1u << lp) - 1)) << lc) + (previous_ >> (8 - lc));
  tree(key(Literal, context * 0x300), byte, 8);
  state_ = state_ < 4 ? 0 : state_ - 3;
  previous_ = byte;
  ++position_;
}

void LzmaChunkWriter::match(uint32_t distance, uint32_t length) {
  bit(key(IsMatch, state_ * 16 + posState()), 1);
  bit(key(IsRep, state_), 0);
  this->length(0, length - 2);
  uint32_t lengthState = length - 2 < 3 ? length - 2 : 3;
  // The slot stands for the distance's top two bits and its magnitude. For 100 it is 13, with base
  // 96 and a rest of 4 in 5 bits, coded low bit first. For 1000 it is 19, with base 768 and a rest
  // of 232: 14 as four direct bits, then 8 through the align tree.
  uint32_t slot = distance;
  if (distance >= 4) {
    unsigned top = 31 - __builtin_clz(distance);
    slot = 2 * top + ((distance >> (top - 1)) & 1);
  }
  tree(key(DistSlot, lengthState * 64), slot, 6);
  if (slot >= 4) {
    unsigned bits = (slot >> 1) - 1;
    uint32_t base = (2 | (slot & 1)) << bits;
    uint32_t rest = distance - base;
    if (slot < 14) {
      reverseTree(key(Special, base - slot), rest, bits);
    } else {
      direct(rest >> 4, bits - 4);
      reverseTree(key(Align, 0), rest & 15, 4);
    }
  }
  state_ = state_ < 7 ? 7 : 10;
  position_ += length;
}

std::vector<uint8_t> LzmaChunkWriter::chunk(uint8_t reset, const Faults& faults) {
  low_ += faults.codeLeft;
  // Five shifts push out the cached byte and all four bytes of low_, so the decoder has what it
  // needs to finish the last symbol.
  for (int i = 0; i < 5; ++i) shiftLow();
  bytes_.insert(bytes_.end(), faults.extraBytes, 0);
  // The size less one has 21 bits, the top five of them in the control byte: 70000 bytes after
  // 0xE0 give 0xE1 0x11 0x6F.
  uint32_t unpacked = position_ - start_ + faults.unpacked - 1;
  std::vector<uint8_t> out{static_cast<uint8_t>(reset | unpacked >> 16)};
  putSizes(out, unpacked);
  putSizes(out, static_cast<uint32_t>(bytes_.size() + faults.packed - 1));
  if (reset >= 0xC0) out.push_back(properties_);
  out.insert(out.end(), bytes_.begin(), bytes_.end());
  // Each LZMA chunk starts a range coder of its own, so the coder's fields go back to their first
  // values while the model is left alone.
  low_ = 0;
  range_ = 0xFFFFFFFFu;
  cache_ = 0;
  cacheSize_ = 1;
  bytes_.clear();
  start_ = position_;
  return out;
}
