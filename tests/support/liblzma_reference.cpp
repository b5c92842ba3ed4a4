/*
 * Runs raw LZMA2 through liblzma in both directions over a filter chain built by the same code. A
 * raw stream has no header naming its filters or dictionary size, so the decoder must be given the
 * values the encoder used.
 */
#include "tests/support/liblzma_reference.h"

#include <lzma.h>

namespace {

struct Chain {
  lzma_options_lzma lzma2;
  lzma_filter filters[3];

  // The filters point at this object's own lzma2, so a Chain has to stay in place while in use.
  // The preset fills in the dictionary size too, so the caller's is set after it.
  Chain(uint32_t dictionarySize, bool x86, uint32_t preset) {
    lzma_lzma_preset(&lzma2, preset);
    lzma2.dict_size = dictionarySize;
    size_t n = 0;
    if (x86) filters[n++] = {LZMA_FILTER_X86, nullptr};
    filters[n++] = {LZMA_FILTER_LZMA2, &lzma2};
    filters[n] = {LZMA_VLI_UNKNOWN, nullptr};
  }
};

}  // namespace

std::vector<uint8_t> liblzmaEncode(const std::vector<uint8_t>& data, uint32_t dictionarySize,
                                   bool x86, uint32_t preset) {
  Chain chain(dictionarySize, x86, preset);
  std::vector<uint8_t> out(data.size() + data.size() / 16 + 1024);
  size_t outPos = 0;
  if (lzma_raw_buffer_encode(chain.filters, nullptr, data.data(), data.size(), out.data(), &outPos,
                             out.size()) != LZMA_OK)
    return {};
  out.resize(outPos);
  return out;
}

ReferenceResult liblzmaDecode(const uint8_t* data, size_t size, uint32_t dictionarySize, bool x86,
                              size_t outLimit) {
  ReferenceResult result;
  Chain chain(dictionarySize, x86, 6);
  lzma_stream stream = LZMA_STREAM_INIT;
  if (lzma_raw_decoder(&stream, chain.filters) != LZMA_OK) return result;
  // One byte of room past the limit tells a stream that would go on.
  result.bytes.resize(outLimit + 1);
  stream.next_in = data;
  stream.avail_in = size;
  stream.next_out = result.bytes.data();
  stream.avail_out = result.bytes.size();
  lzma_ret ret;
  do {
    ret = lzma_code(&stream, LZMA_FINISH);
  } while (ret == LZMA_OK && stream.avail_out != 0);
  result.bytes.resize(static_cast<size_t>(stream.total_out));
  // With an outLimit of 10, a stream of 10 bytes leaves one byte of room and runs on to its end
  // marker; one of 11 fills the room and is not done.
  result.done = ret == LZMA_STREAM_END && stream.total_out <= outLimit;
  lzma_end(&stream);
  return result;
}
