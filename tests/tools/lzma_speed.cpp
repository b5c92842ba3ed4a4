// Single-thread decode speed of our LZMA2 decoder against liblzma's on the
// same streams: 64 MiB of text-like and of binary-like data, each in 8 MiB
// blocks encoded independently (in parallel, by liblzma at preset 6) as
// packages carry them. Prints MiB/s of output and our share of liblzma's speed.
#include <lzma.h>
#include <stdio.h>
#include <stdlib.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "common/codec/lzma2_decoder.h"
#include "tests/support/liblzma_reference.h"
#include "tests/support/sample_data.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t BlockSize = 8u << 20;
constexpr size_t Blocks = 8;
constexpr uint32_t Dictionary = 8u << 20;
constexpr int Rounds = 3;

// Decoded bytes land in one reused buffer; their sum tells a wrong decode.
uint64_t ours(const std::vector<Bytes>& streams, Bytes& out) {
  uint64_t sum = 0;
  Lzma2Decoder decoder;
  for (const Bytes& stream : streams) {
    if (!decoder.start(Dictionary)) abort();
    size_t inPos = 0;
    Lzma2Status status;
    do {
      size_t outPos = 0;
      status =
          decoder.decode(stream.data(), stream.size(), &inPos, out.data(), out.size(), &outPos);
      for (size_t i = 0; i < outPos; i += 4096) sum += out[i];
    } while (status == Lzma2Status::OutputFull);
    if (status != Lzma2Status::Done) abort();
  }
  return sum;
}

uint64_t theirs(const std::vector<Bytes>& streams, Bytes& out) {
  uint64_t sum = 0;
  lzma_options_lzma options;
  lzma_lzma_preset(&options, 6);
  options.dict_size = Dictionary;
  lzma_filter filters[] = {{LZMA_FILTER_LZMA2, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
  for (const Bytes& stream : streams) {
    lzma_stream s = LZMA_STREAM_INIT;
    if (lzma_raw_decoder(&s, filters) != LZMA_OK) abort();
    s.next_in = stream.data();
    s.avail_in = stream.size();
    lzma_ret ret;
    do {
      s.next_out = out.data();
      s.avail_out = out.size();
      ret = lzma_code(&s, LZMA_FINISH);
      size_t produced = out.size() - s.avail_out;
      for (size_t i = 0; i < produced; i += 4096) sum += out[i];
    } while (ret == LZMA_OK);
    if (ret != LZMA_STREAM_END) abort();
    lzma_end(&s);
  }
  return sum;
}

double bestSeconds(const std::function<uint64_t()>& run, uint64_t* sum) {
  double best = 1e9;
  for (int i = 0; i < Rounds; ++i) {
    auto started = std::chrono::steady_clock::now();
    *sum = run();
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    if (took.count() < best) best = took.count();
  }
  return best;
}

}  // namespace

int main() {
  printf("%-8s %10s %12s %12s %8s\n", "data", "packed MiB", "ours MiB/s", "liblzma MiB/s", "ratio");
  for (int kind = 0; kind < 2; ++kind) {
    std::vector<Bytes> streams(Blocks);
    std::vector<std::thread> encoders;
    for (size_t b = 0; b < Blocks; ++b) {
      encoders.emplace_back([&streams, kind, b] {
        uint32_t seed = static_cast<uint32_t>(b + 1);
        Bytes data = kind == 0 ? sampleText(BlockSize, seed) : sampleBinary(BlockSize, seed);
        streams[b] = liblzmaEncode(data, Dictionary, false);
      });
    }
    for (std::thread& t : encoders) t.join();
    size_t packed = 0;
    for (const Bytes& s : streams) packed += s.size();
    Bytes out(1u << 20);
    uint64_t ourSum = 0, theirSum = 0;
    double ourSeconds = bestSeconds([&] { return ours(streams, out); }, &ourSum);
    double theirSeconds = bestSeconds([&] { return theirs(streams, out); }, &theirSum);
    if (ourSum != theirSum) {
      fprintf(stderr, "lzma_speed: the decoders disagree\n");
      return 1;
    }
    double mib = static_cast<double>(BlockSize * Blocks) / (1 << 20);
    printf("%-8s %10.1f %12.1f %12.1f %8.2f\n", kind == 0 ? "text" : "binary",
           static_cast<double>(packed) / (1 << 20), mib / ourSeconds, mib / theirSeconds,
           theirSeconds / ourSeconds);
  }
  return 0;
}
