// Decodes arbitrary bytes as a raw LZMA2 stream with our decoders and with
// liblzma's: both must end the stream with the same bytes, or both refuse it
// (liblzma may give out a beginning before it refuses). The first byte picks
// the dictionary (low 4 bits, as LZMA2's property), the pieces our decoder
// takes its input in (bit 4) and gives its output in (bits 5-6), and the x86
// filter after LZMA2 (bit 7).
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include "common/codec/lzma2_decoder.h"
#include "tests/support/liblzma_reference.h"
#include "tests/support/lzma_pieces.h"

namespace {

constexpr size_t OutputLimit = 256u << 10;

void disagree(const char* what, const PiecewiseResult& ours, const ReferenceResult& theirs) {
  fprintf(stderr, "lzma_fuzz: %s: ours status %d, %zu bytes (%s); liblzma %s, %zu bytes\n", what,
          static_cast<int>(ours.status), ours.bytes.size(), ours.broken.c_str(),
          theirs.done ? "done" : "refuses", theirs.bytes.size());
  abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  uint8_t setup = data[0];
  uint32_t dictionarySize = 0;
  lzma2DictionarySize(setup & 15, &dictionarySize);
  static const size_t outPieces[] = {SIZE_MAX, 1, 61, 4096};
  Pieces pieces;
  pieces.in = setup & 0x10 ? 1 : SIZE_MAX;
  pieces.out = outPieces[(setup >> 5) & 3];
  pieces.outLimit = OutputLimit;
  pieces.x86 = setup & 0x80;
  PiecewiseResult ours = decodeInPieces(data + 1, size - 1, dictionarySize, pieces);
  ReferenceResult theirs =
      liblzmaDecode(data + 1, size - 1, dictionarySize, pieces.x86, OutputLimit);
  if (!ours.broken.empty()) disagree("contract broken", ours, theirs);
  if ((ours.status == Lzma2Status::Done) != theirs.done) disagree("verdicts differ", ours, theirs);
  if (theirs.done && ours.bytes != theirs.bytes) disagree("bytes differ", ours, theirs);
  return 0;
}
