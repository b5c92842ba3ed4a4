#include "builder/package/block_packer.h"

#include <lzma.h>

#include "common/codec/lzma2_chunk.h"

namespace {

// The branch filters go by xz's IDs, as liblzma's do.
static_assert(XzFilterX86 == LZMA_FILTER_X86, "the x86 filter's ID");

// The longest match LZMA codes.
constexpr uint32_t LongestMatch = 273;

// Input per call of the encoder: at its slowest, a tenth of a second or so.
constexpr uint32_t GaugeStep = 256u << 10;

// liblzma's strongest preset, with a dictionary of the block's size: every
// match the block holds is in reach (measured on an application's files, a
// third of the loss against one solid stream goes with a 64 MiB one), and the
// stub, which decodes a block whole, needs no more. Matches are searched to
// the longest LZMA codes (an application's package 0.08 % smaller for 4 %
// more time). Where memory is short, hash chains take half the trees'
// memory, and a smaller dictionary less.
struct Chain {
  lzma_options_lzma lzma2 = {};
  lzma_filter filters[3] = {};

  Chain(uint32_t size, uint8_t filter, uint8_t step, LiteralContext context = {}) {
    lzma_lzma_preset(&lzma2, 9);
    lzma2.lc = context.lc;
    lzma2.lp = context.lp;
    lzma2.pb = context.pb;
    lzma2.nice_len = LongestMatch;
    uint32_t dictionary = packerDictionary(size, step);
    lzma2.dict_size = dictionary < LZMA_DICT_SIZE_MIN ? LZMA_DICT_SIZE_MIN : dictionary;
    if (step % 2) lzma2.mf = LZMA_MF_HC4;
    int n = 0;
    if (filter != NoFilter) filters[n++] = {filter, nullptr};
    filters[n++] = {LZMA_FILTER_LZMA2, &lzma2};
    filters[n] = {LZMA_VLI_UNKNOWN, nullptr};
  }

  uint8_t dictionaryProperty() {
    uint8_t property = 0;
    lzma_filter alone = {LZMA_FILTER_LZMA2, &lzma2};
    lzma_properties_encode(&alone, &property);
    return property;
  }
};

}  // namespace

PackedBlock packBlock(const uint8_t* in, uint32_t size, uint8_t filter, uint8_t* out, uint32_t room,
                      uint8_t step, PackGauge* gauge, LiteralContext context) {
  PackedBlock block;
  block.size = size;
  Chain chain(size, filter, step, context);
  lzma_stream stream = LZMA_STREAM_INIT;
  lzma_ret ret = lzma_raw_encoder(&stream, chain.filters);
  if (ret != LZMA_OK) return block;
  stream.next_in = in;
  stream.next_out = out;
  stream.avail_out = room;
  // The input a piece at a time, for the gauge: the encoder makes the same
  // bytes however its input comes.
  uint32_t given = 0;
  do {
    if (stream.avail_in == 0 && given < size) {
      stream.avail_in = size - given < GaugeStep ? size - given : GaugeStep;
      given += static_cast<uint32_t>(stream.avail_in);
    }
    ret = lzma_code(&stream, given == size ? LZMA_FINISH : LZMA_RUN);
    if (gauge) {
      gauge->in.store(static_cast<uint32_t>(stream.total_in), std::memory_order_relaxed);
      gauge->out.store(static_cast<uint32_t>(stream.total_out), std::memory_order_relaxed);
    }
  } while (stream.avail_out > 0 && ret == LZMA_OK);
  uint64_t packed = stream.total_out;
  lzma_end(&stream);
  // Running out of room (LZMA_OK or LZMA_BUF_ERROR there) means: stored.
  block.done = ret == LZMA_STREAM_END || ret == LZMA_OK || ret == LZMA_BUF_ERROR;
  if (ret != LZMA_STREAM_END || !decodesInPlace(out, static_cast<uint32_t>(packed), size)) {
    return block;
  }
  block.method = lzma2Method(filter);
  block.dictionary = chain.dictionaryProperty();
  block.size = static_cast<uint32_t>(packed);
  return block;
}

// Chunk by chunk, from their headers: the output so far against where the
// chunk's data lies once the stream sits at the buffer's end.
bool decodesInPlace(const uint8_t* stream, uint32_t size, uint32_t unpacked) {
  uint64_t room = inPlaceSize(unpacked);
  if (size > room) return false;
  uint64_t start = room - size, out = 0;
  for (uint32_t at = 0; at < size;) {
    uint8_t control = stream[at];
    if (control == Lzma2EndMarker) return at + 1 == size && out == unpacked;
    uint32_t header = lzma2HeaderSize(control);
    if (!lzma2ChunkStart(control) || size - at < header) return false;
    const uint8_t* h = stream + at;
    uint32_t data = lzma2UnpackedSize(h);
    out += data;
    if (control >= 0x80) {
      data = lzma2PackedSize(h);
      if (data < Lzma2RangeStart) return false;
      data -= Lzma2RangeStart;  // already in the header
    }
    at += header;
    if (out > start + at || size - at < data) return false;
    at += data;
  }
  return false;
}

uint64_t packerMemory(uint32_t size, uint8_t step) {
  Chain chain(size, XzFilterX86, step);
  return lzma_raw_encoder_memusage(chain.filters);
}

bool packerFits(uint32_t size, uint8_t step) {
  Chain chain(size, XzFilterX86, step);
  lzma_stream stream = LZMA_STREAM_INIT;
  bool fits = lzma_raw_encoder(&stream, chain.filters) == LZMA_OK;
  lzma_end(&stream);
  return fits;
}

uint32_t packerDictionary(uint32_t size, uint8_t step) { return size >> (step / 2); }

const char* packerMatchFinder(uint8_t step) { return step % 2 ? "hc4" : "bt4"; }
