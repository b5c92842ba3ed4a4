// One block of a compressed package through liblzma: raw LZMA2, after a
// branch filter for executables, or the bytes as they are when that does not
// make them smaller. The same bytes give the same block on every builder.
#pragma once

#include <stdint.h>

#include "builder/package/literal_context.h"
#include "builder/package/pack_meter.h"
#include "common/format/package_format.h"

struct PackedBlock {
  bool done = false;  // false: liblzma could not get the memory it needs
  BlockMethod method = BlockStored;
  uint8_t dictionary = 0;  // the LZMA2 dictionary property
  uint32_t size = 0;       // of the packed bytes (the block's own when stored)
};

/// The encoders a build may pack with, by step: 0 the strongest (binary
/// trees over a dictionary of the block's size), each further step taking
/// less memory: odd steps hash chains for the trees, every second step a
/// dictionary half as large, down to a 128th of the block's.
constexpr uint8_t LastEncoderStep = 15;

/// Packs the `size` bytes (1 .. MaxBlockSize) at `in`, through `filter` first
/// (NoFilter: none), into the `room` bytes at `out` with the LZMA2 method of
/// that filter, the encoder of `step` and the literal `context`; when they do
/// not fit there, the block is stored. `gauge`, when given, counts the bytes
/// taken in and given out as it goes.
PackedBlock packBlock(const uint8_t* in, uint32_t size, uint8_t filter, uint8_t* out, uint32_t room,
                      uint8_t step = 0, PackGauge* gauge = nullptr, LiteralContext context = {});

/// Whether the raw LZMA2 `stream` of `size` bytes, which unpacks to
/// `unpacked`, decodes in place (package_format.h, inPlaceSize): packBlock
/// stores a block whose stream does not, should liblzma ever chunk so.
bool decodesInPlace(const uint8_t* stream, uint32_t size, uint32_t unpacked);

/// What packing a block of `size` bytes takes beside its input and output.
uint64_t packerMemory(uint32_t size, uint8_t step = 0);

/// Whether liblzma gets the memory for that encoder now (it is given back).
bool packerFits(uint32_t size, uint8_t step);

/// The dictionary of the encoder of `step` for a block of `size` bytes.
uint32_t packerDictionary(uint32_t size, uint8_t step);

/// Its match finder's name as xz calls it: "bt4" or "hc4".
const char* packerMatchFinder(uint8_t step);
