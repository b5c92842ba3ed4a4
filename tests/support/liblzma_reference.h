// liblzma (Debian's, or for Windows its source built alike) as the yardstick
// for our decoders: raw LZMA2 streams, optionally behind the x86 filter.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

/// A raw LZMA2 stream of `data` at `preset`; empty when liblzma fails.
std::vector<uint8_t> liblzmaEncode(const std::vector<uint8_t>& data, uint32_t dictionarySize,
                                   bool x86, uint32_t preset = 6);

struct ReferenceResult {
  bool done = false;  // the end-of-stream chunk came within outLimit bytes
  std::vector<uint8_t> bytes;
};

ReferenceResult liblzmaDecode(const uint8_t* data, size_t size, uint32_t dictionarySize, bool x86,
                              size_t outLimit);
