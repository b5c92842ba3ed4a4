// Hand-made LZMA2 chunks for the decoders' tests: a range encoder over the
// same probability model as the decoder, so that a test can write the exact
// symbols it needs, valid or not.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <map>
#include <vector>

/// An uncompressed chunk (control 0x01 with a dictionary reset, else 0x02).
std::vector<uint8_t> uncompressedChunk(bool dictionaryReset, const std::vector<uint8_t>& bytes);

struct CraftedStream {
  std::vector<uint8_t> packed;
  std::vector<uint8_t> bytes;  // what it unpacks to
};

/// A valid stream that, decoded in place (package_format.h, inPlaceSize),
/// has the output of its first chunk end `beyond` bytes past the start of
/// that chunk's data (0: right there, as far as it may go): `head`, with a
/// dictionary reset, its data after `headerSize` bytes, unpacking to
/// `headBytes` (no fewer than `headerSize`: the stream would not fit), then
/// as many copied chunks as that takes.
CraftedStream inPlaceEdge(const std::vector<uint8_t>& head, size_t headerSize,
                          const std::vector<uint8_t>& headBytes, uint32_t beyond);

/// inPlaceEdge behind a copied head and behind an LZMA one of matches.
std::vector<CraftedStream> inPlaceEdges(uint32_t beyond);

class LzmaChunkWriter {
 public:
  /// `properties` as in the chunk (lc + lp × 9 + pb × 45); `position`: how many
  /// bytes the dictionary holds before the chunk.
  explicit LzmaChunkWriter(uint8_t properties = 0x5D, uint32_t position = 0);

  /// Back to the initial model, as a chunk with a state reset (0xA0 and up) does.
  void resetState();
  /// A plain literal; only while no match came since the last state reset.
  void literal(uint8_t byte);
  /// A match of `length` (2-273) bytes from `distance` + 1 bytes back.
  void match(uint32_t distance, uint32_t length);

  struct Faults {
    int32_t unpacked = 0;     // added to the true unpacked size in the header
    uint32_t extraBytes = 0;  // zero bytes after the range coder's own
    uint32_t codeLeft = 0;    // the range coder's final code instead of 0
    int32_t packed = 0;       // added to the true packed size in the header
  };
  /// The chunk with control `reset` (0x80, 0xA0, 0xC0 or 0xE0) of the symbols
  /// written since the last chunk; the model carries on into the next.
  std::vector<uint8_t> chunk(uint8_t reset, const Faults& faults);
  std::vector<uint8_t> chunk(uint8_t reset) { return chunk(reset, Faults{}); }

 private:
  void bit(uint32_t key, unsigned value);
  void tree(uint32_t key, uint32_t value, unsigned bits);
  void reverseTree(uint32_t key, uint32_t value, unsigned bits);
  void direct(uint32_t value, unsigned bits);
  void length(uint32_t table, uint32_t value);
  void shiftLow();
  unsigned posState() const { return position_ & ((1u << properties_ / 45) - 1); }

  std::map<uint32_t, uint16_t> probabilities_;
  uint64_t low_ = 0;
  uint32_t range_ = 0xFFFFFFFFu;
  uint8_t cache_ = 0;
  uint64_t cacheSize_ = 1;
  std::vector<uint8_t> bytes_;
  uint8_t properties_;
  uint32_t start_;
  uint32_t position_;
  uint32_t state_ = 0;
  uint8_t previous_ = 0;
};
