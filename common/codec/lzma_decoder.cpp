#include "common/codec/lzma_decoder.h"

#include <string.h>

// Built small, the compiler chooses what to inline.
#ifdef SFX_SMALL_LZMA
#define SFX_INLINE inline
#else
#define SFX_INLINE inline __attribute__((always_inline))
#endif

namespace {

constexpr uint32_t TopValue = 1u << 24;
constexpr unsigned ModelBits = 11;
constexpr unsigned MoveBits = 5;
constexpr uint16_t InitialProbability = 1u << (ModelBits - 1);
constexpr unsigned LiteralStates = 7;  // states below this one follow a literal

// The range coder's registers, local to one decode call so that they stay in
// registers. Each bit shifts in at most one byte, after it is decoded.
struct RangeDecoder {
  uint32_t range;
  uint32_t code;
  const uint8_t* in;

  SFX_INLINE void normalize() {
    if (range < TopValue) {
      range <<= 8;
      code = code << 8 | *in++;
    }
  }

#ifdef SFX_SMALL_LZMA
  // Built small, every bit takes the literal's decoder: out of line, as it is
  // there, the few instructions that avoid a branch cost less than the
  // branches that go wrong.
  SFX_INLINE unsigned bit(uint16_t& probability) { return literalBit(probability); }
#else
  SFX_INLINE unsigned bit(uint16_t& probability) {
    uint32_t p = probability;
    uint32_t bound = (range >> ModelBits) * p;
    unsigned result;
    if (code < bound) {
      range = bound;
      probability = static_cast<uint16_t>(p + (((1u << ModelBits) - p) >> MoveBits));
      result = 0;
    } else {
      range -= bound;
      code -= bound;
      probability = static_cast<uint16_t>(p - (p >> MoveBits));
      result = 1;
    }
    normalize();
    return result;
  }
#endif

  // Without branches: a literal's bits are too random to predict. The
  // probability moves by a 32nd of its distance to the bit in one step, as
  // the shift of a negative number rounds down: for a 0, p + (2048 - p) / 32
  // is p - (p - 2017) / 32.
  SFX_INLINE unsigned literalBit(uint16_t& probability) {
    constexpr uint32_t towardZero = (1u << ModelBits) - (1u << MoveBits) + 1;
    uint32_t p = probability;
    uint32_t bound = (range >> ModelBits) * p;
    uint32_t one = 0u - static_cast<uint32_t>(code >= bound);
    code -= bound & one;
    range = bound ^ ((bound ^ (range - bound)) & one);
    int32_t toward = static_cast<int32_t>(p - (towardZero & ~one));
    probability = static_cast<uint16_t>(p - static_cast<uint32_t>(toward >> MoveBits));
    normalize();
    return one & 1;
  }

  // `bits` bits, most significant first, through the tree of probabilities
  // rooted at index 1.
  SFX_INLINE unsigned tree(uint16_t* probabilities, unsigned bits) {
    unsigned node = 1;
    for (unsigned i = 0; i < bits; ++i) node = node << 1 | bit(probabilities[node]);
    return node - (1u << bits);
  }

  // `bits` bits, least significant first.
  SFX_INLINE unsigned reverseTree(uint16_t* probabilities, unsigned bits) {
    unsigned node = 1;
    unsigned symbol = 0;
    for (unsigned i = 0; i < bits; ++i) {
      unsigned b = bit(probabilities[node]);
      node = node << 1 | b;
      symbol |= b << i;
    }
    return symbol;
  }

  // Bits of probability one half; the subtraction's sign tells each bit.
  SFX_INLINE uint32_t direct(unsigned bits) {
    uint32_t result = 0;
    do {
      range >>= 1;
      code -= range;
      uint32_t mask = 0u - (code >> 31);
      code += range & mask;
      normalize();
      result = (result << 1) + (mask + 1);
    } while (--bits);
    return result;
  }
};

// One byte after another: a source that overlaps the destination repeats,
// as a match that is longer than its distance does.
SFX_INLINE void copyForward(uint8_t* to, const uint8_t* from, uint32_t n) {
#if defined(SFX_SMALL_LZMA) && defined(__i386__)
  // The string move does just that in 2 bytes, and a long run many bytes a
  // cycle.
  __asm__ volatile("rep movsb" : "+D"(to), "+S"(from), "+c"(n) : : "memory");
#else
  do *to++ = *from++;
  while (--n);
#endif
}

// `length` bytes from `distance` + 1 back; the source may wrap at the window's
// end, the destination does not.
SFX_INLINE void copyMatch(LzmaDictionary& dict, uint32_t& pos, uint32_t distance, uint32_t length) {
  uint8_t* window = dict.bytes;
  uint32_t from = pos - distance - 1;
  if (pos <= distance) from += dict.size;
#ifndef SFX_SMALL_LZMA
  // Built for speed: a match clear of its source in one copy.
  if (from < pos && distance >= length) {
    memcpy(window + pos, window + from, length);
    pos += length;
    return;
  }
#endif
  while (length) {
    uint32_t run = from < pos || dict.size - from > length ? length : dict.size - from;
    length -= run;
    copyForward(window + pos, window + from, run);
    pos += run;
    from += run;
    if (from == dict.size) from = 0;
  }
}

}  // namespace

bool LzmaDecoder::setProperties(uint8_t properties) {
  if (properties > (4 * 5 + 4) * 9 + 8) return false;
  unsigned lc = properties % 9;
  unsigned lp = properties / 9 % 5;
  unsigned pb = properties / 45;
  if (lc + lp > 4) return false;
  lc_ = static_cast<uint8_t>(lc);
  lpMask_ = static_cast<uint8_t>((1u << lp) - 1);
  pbMask_ = static_cast<uint8_t>((1u << pb) - 1);
  return true;
}

void LzmaDecoder::resetState() {
  uint16_t* p = &model_.isMatch[0][0];
  for (size_t i = 0; i < sizeof model_ / sizeof *p; ++i) p[i] = InitialProbability;
  state_ = 0;
  for (uint32_t& rep : rep_) rep = 0;
  pendingLength_ = 0;
}

bool LzmaDecoder::startRange(const uint8_t* bytes) {
  range_ = 0xFFFFFFFFu;
  code_ = static_cast<uint32_t>(bytes[1]) << 24 | static_cast<uint32_t>(bytes[2]) << 16 |
          static_cast<uint32_t>(bytes[3]) << 8 | bytes[4];
  return bytes[0] == 0;
}

bool LzmaDecoder::decode(LzmaDictionary& dict, uint32_t limit, const uint8_t*& in,
                         const uint8_t* last) {
  Model& m = model_;
  uint8_t* window = dict.bytes;
  uint32_t pos = dict.pos;
  uint32_t state = state_;
  uint32_t rep0 = rep_[0], rep1 = rep_[1], rep2 = rep_[2], rep3 = rep_[3];
  RangeDecoder rc{range_, code_, in};
  bool ok = true;

  uint32_t pending = pendingLength_;
  for (;;) {
    // The one place that copies a match: the one just decoded, or one the
    // last limit cut short. Also refuses the end marker (all ones), which
    // LZMA2 never carries.
    if (pending) {
      if (rep0 >= (dict.wrapped ? dict.size : pos)) {
        ok = false;
        break;
      }
      uint32_t n = limit - pos < pending ? limit - pos : pending;
      copyMatch(dict, pos, rep0, n);
      pending -= n;
    }
    if (pos >= limit || rc.in > last) break;
    unsigned posState = pos & pbMask_;
    if (!rc.bit(m.isMatch[state][posState])) {
      // The window's last byte is 0 until it wraps.
      unsigned previous = window[(pos ? pos : dict.size) - 1];
      uint16_t* probs = m.literal[((pos & lpMask_) << lc_) + (previous >> (8 - lc_))];
      // After a match the byte at rep0 steers the bits: the probabilities
      // above 0x100 serve while the bits agree with it.
      unsigned steer = 0;
      unsigned match = 0;
      if (state >= LiteralStates) {
        steer = 0x100;
        uint32_t from = pos - rep0 - 1;
        if (pos <= rep0) from += dict.size;
        match = window[from];
      }
      unsigned symbol = 1;
      do {
        match <<= 1;
        unsigned matchBit = match & steer;
        unsigned b = rc.literalBit(probs[steer + matchBit + symbol]);
        symbol = symbol << 1 | b;
        steer &= matchBit ^ (b - 1);
      } while (symbol < 0x100);
      window[pos++] = static_cast<uint8_t>(symbol);
      state = state < 4 ? 0 : state < 10 ? state - 3 : state - 6;
      continue;
    }

    // One length decoder and one distance decoder for every kind of match:
    // the code that the stub carries stays small.
    LengthModel* lengths = &m.repLength;
    bool newDistance = !rc.bit(m.isRep[state]);
    if (newDistance) {
      lengths = &m.matchLength;
      rep3 = rep2;
      rep2 = rep1;
      rep1 = rep0;
      state = state < LiteralStates ? 7 : 10;
    } else {
      if (!rc.bit(m.isRepG0[state])) {
        if (!rc.bit(m.isRep0Long[state][posState])) {
          state = state < LiteralStates ? 9 : 11;
          pending = 1;
          continue;
        }
      } else {
        // rep1, rep2 or rep3 moves to the front.
        unsigned which = 1;
        uint16_t* choice = &m.isRepG1[state];
        while (which < 3 && rc.bit(*choice)) {
          ++which;
          choice = &m.isRepG2[state];
        }
        uint32_t distance = which == 1 ? rep1 : which == 2 ? rep2 : rep3;
        if (which == 3) rep3 = rep2;
        if (which >= 2) rep2 = rep1;
        rep1 = rep0;
        rep0 = distance;
      }
      state = state < LiteralStates ? 8 : 11;
    }

    unsigned level = 0;
    while (level < 2 && rc.bit(lengths->choice[level])) ++level;
    uint16_t* probs = level < 2 ? lengths->lowMid[level][posState] : lengths->high;
    unsigned bits = level < 2 ? 3 : 8;
    unsigned length = level * 8 + rc.tree(probs, bits);

    if (newDistance) {
      unsigned slot = rc.tree(m.distSlot[length < 3 ? length : 3], 6);
      rep0 = slot;
      if (slot >= 4) {
        bits = (slot >> 1) - 1;
        rep0 = (2 | (slot & 1)) << bits;
        if (slot < 14) {
          probs = m.distSpecial + (rep0 - slot);
        } else {
          rep0 += rc.direct(bits - 4) << 4;
          probs = m.align;
          bits = 4;
        }
        rep0 += rc.reverseTree(probs, bits);
      }
    }

    pending = length + 2;
  }

  dict.pos = pos;
  pendingLength_ = pending;
  state_ = state;
  rep_[0] = rep0;
  rep_[1] = rep1;
  rep_[2] = rep2;
  rep_[3] = rep3;
  range_ = rc.range;
  code_ = rc.code;
  in = rc.in;
  return ok;
}
