// Deterministic sample data for the decoders' tests and benchmark: text-like,
// binary-like and x86-like bytes.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

/// Words from a small vocabulary, in lines.
std::vector<uint8_t> sampleText(size_t size, uint32_t seed = 1);
/// Bytes of no pattern: LZMA2 keeps them in uncompressed chunks.
std::vector<uint8_t> sampleRandom(size_t size, uint32_t seed = 1);
/// Records of mixed small integers, repeated fields and noise.
std::vector<uint8_t> sampleBinary(size_t size, uint32_t seed = 1);
/// Instruction-like bytes with E8 calls and E9 jumps to a few targets.
std::vector<uint8_t> sampleX86(size_t size, uint32_t seed = 1);
