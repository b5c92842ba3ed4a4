// Runs our LZMA2 (and x86 filter) decoders over a stream given in pieces,
// each in an allocation of its own exact size, so that a read or write past a
// piece is one past its allocation.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "common/codec/lzma2_decoder.h"

struct PiecewiseResult {
  Lzma2Status status = Lzma2Status::Error;  // NeedInput: the stream was cut short
  std::vector<uint8_t> bytes;
  std::string broken;  // how the decoder broke its contract, if it did
};

struct Pieces {
  size_t in = SIZE_MAX;
  size_t out = SIZE_MAX;
  size_t outLimit = 64u << 20;  // OutputFull once this much is out
  bool x86 = false;             // the x86 filter after LZMA2
};

PiecewiseResult decodeInPieces(const uint8_t* data, size_t size, uint32_t dictionarySize,
                               const Pieces& pieces);
inline PiecewiseResult decodeInPieces(const std::vector<uint8_t>& data, uint32_t dictionarySize,
                                      const Pieces& pieces = {}) {
  return decodeInPieces(data.data(), data.size(), dictionarySize, pieces);
}

/// The x86 filter's decoder over `bytes` in pieces of `piece` bytes, the held
/// back ones carried over as a caller would.
void x86DecodeInPieces(std::vector<uint8_t>& bytes, size_t piece);
