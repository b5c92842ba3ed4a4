// The LZMA layer under LZMA2: a range decoder and its probability model,
// decoding symbols into a circular dictionary. LZMA2 (lzma2_decoder.h) cuts the
// input into chunks and owns the dictionary.
#pragma once

#include <stddef.h>
#include <stdint.h>

/// The window matches copy from; the decoded bytes land here first.
struct LzmaDictionary {
  // Set when a stream starts: the window, then reset().
  uint8_t* bytes;
  uint32_t size;  // a multiple of 16, so that `pos` keeps the position bits
  uint32_t pos;
  bool wrapped;  // every byte of the window holds decoded data

  void reset() {
    pos = 0;
    wrapped = false;
    bytes[size - 1] = 0;  // the byte before the first, for the literal context
  }
};

class LzmaDecoder {
 public:
  /// The most input bytes one symbol may take: 48 bits of a match with the
  /// longest distance, each of which may shift in one byte.
  static constexpr size_t MaxSymbolBytes = 48;

  /// Takes the lc/lp/pb byte; false when it is above 224 or lc + lp > 4.
  /// The state wants a reset after new properties.
  bool setProperties(uint8_t properties);
  /// Back to the initial probabilities, state and distances.
  void resetState();
  /// Starts a range coder from its 5 leading bytes; false unless the first is 0.
  bool startRange(const uint8_t* bytes);
  /// True when the range coder ended where its encoder flushed it.
  bool rangeFinished() const { return code_ == 0; }
  /// True while a match runs on past the last decode's limit.
  bool matchPending() const { return pendingLength_ != 0; }

  /// Decodes into `dict` until its position reaches `limit` or a symbol
  /// would start past `last`; at least MaxSymbolBytes must be readable from
  /// `last`. Advances `in`; false on a match distance outside the window.
  bool decode(LzmaDictionary& dict, uint32_t limit, const uint8_t*& in, const uint8_t* last);

 private:
  struct LengthModel {
    uint16_t choice[2];         // beyond 2-9, beyond 10-17
    uint16_t lowMid[2][16][8];  // 2-9 and 10-17, by position
    uint16_t high[256];         // 18-273
  };
  struct Model {
    uint16_t isMatch[12][16];
    uint16_t isRep[12];
    uint16_t isRepG0[12];
    uint16_t isRepG1[12];
    uint16_t isRepG2[12];
    uint16_t isRep0Long[12][16];
    uint16_t distSlot[4][64];
    uint16_t distSpecial[115];
    uint16_t align[16];
    LengthModel matchLength;
    LengthModel repLength;
    uint16_t literal[16][0x300];  // lc + lp <= 4
  };

  // Set by setProperties, resetState and startRange, which LZMA2 calls
  // before a chunk decodes.
  uint32_t range_;
  uint32_t code_;
  uint32_t state_;
  uint32_t rep_[4];
  uint32_t pendingLength_;
  uint8_t lc_;
  uint8_t lpMask_;
  uint8_t pbMask_;
  Model model_;  // last: the fields before it take shorter instructions
};
