/*
 * Drives the decoders as a caller with small buffers would and checks their contract after each
 * call. decodeInPieces feeds Lzma2Decoder from one allocation per input piece, collects the output
 * and stops at the first breach, at the end, on an error, when input runs out or at the output
 * limit; the x86 filter then runs over the collected bytes as a separate pass. Both piece sizes
 * must be at least 1 for the loops to advance.
 */
#include "tests/support/lzma_pieces.h"

#include <string.h>

#include <algorithm>
#include <memory>

#include "common/codec/branch_filters.h"

PiecewiseResult decodeInPieces(const uint8_t* data, size_t size, uint32_t dictionarySize,
                               const Pieces& pieces) {
  PiecewiseResult result;
  Lzma2Decoder decoder;
  if (!decoder.start(dictionarySize)) {
    result.broken = "no dictionary";
    return result;
  }
  // Each input piece stays until the decoder has taken all of it.
  std::unique_ptr<uint8_t[]> in;
  size_t taken = 0, inSize = 0, inPos = 0;
  for (;;) {
    // The test for a null `in` lets an empty stream through once, so that the decoder still gets a
    // call with a buffer of zero bytes.
    if (inPos == inSize && (taken < size || !in)) {
      inSize = std::min(pieces.in, size - taken);
      in.reset(new uint8_t[inSize]);
      memcpy(in.get(), data + taken, inSize);
      taken += inSize;
      inPos = 0;
    }
    size_t outSize = std::min(pieces.out, pieces.outLimit - result.bytes.size());
    std::unique_ptr<uint8_t[]> out(new uint8_t[outSize]);
    size_t outPos = 0;
    size_t inBefore = inPos;
    result.status = decoder.decode(in.get(), inSize, &inPos, out.get(), outSize, &outPos);
    result.bytes.insert(result.bytes.end(), out.get(), out.get() + outPos);
    // These checks come before the status is acted on, so that a breach is reported even when the
    // same call says Done or Error.
    if (inPos < inBefore || inPos > inSize || outPos > outSize) result.broken = "ran past a buffer";
    if (result.status == Lzma2Status::NeedInput && inPos != inSize)
      result.broken = "wants input while it has some";
    if (result.status == Lzma2Status::OutputFull && outPos != outSize)
      result.broken = "full while it has room";
    if (!result.broken.empty()) return result;
    if (result.status == Lzma2Status::Done || result.status == Lzma2Status::Error) break;
    if (result.status == Lzma2Status::NeedInput && taken == size) break;
    if (result.status == Lzma2Status::OutputFull && result.bytes.size() == pieces.outLimit) break;
  }
  if (pieces.x86) x86DecodeInPieces(result.bytes, pieces.out);
  return result;
}

void x86DecodeInPieces(std::vector<uint8_t>& bytes, size_t piece) {
  X86Decoder filter;
  size_t done = 0;
  std::vector<uint8_t> buffer;  // the held back bytes, then the next piece
  while (done < bytes.size()) {
    size_t held = buffer.size();
    // `done` plus the held back bytes is how far the input has been read. With pieces of 4, if the
    // filter finishes 1 byte of the first 4, 3 stay in the buffer and the next piece starts at
    // byte 4.
    size_t more = std::min(piece, bytes.size() - done - held);
    buffer.insert(buffer.end(), bytes.begin() + done + held, bytes.begin() + done + held + more);
    size_t final = filter.decode(buffer.data(), buffer.size());
    std::copy(buffer.begin(), buffer.begin() + final, bytes.begin() + done);
    done += final;
    buffer.erase(buffer.begin(), buffer.begin() + final);
    if (more == 0) break;  // the stream's end: the held back bytes stay as they are
  }
}
