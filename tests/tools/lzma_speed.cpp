// Single-thread decode speed of our LZMA2 decoder against liblzma's on the
// same streams: 64 MiB of text-like and of binary-like data, or the first
// 64 MiB of each file named on the command line, each in 8 MiB blocks encoded
// independently (in parallel, by liblzma at preset 6) as packages carry them.
// Prints MiB/s of output and our share of liblzma's speed, medians of 3.
#include <lzma.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/codec/lzma2_decoder.h"
#include "tests/support/liblzma_reference.h"
#include "tests/support/sample_data.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t BlockSize = 8u << 20;
constexpr size_t Blocks = 8;
// As large as a block, so a match can reach back to the block's first byte.
constexpr uint32_t Dictionary = 8u << 20;
constexpr int Rounds = 3;

// Decoded bytes land in one reused buffer; their sum tells a wrong decode.
uint64_t ours(const std::vector<Bytes>& streams, Bytes& out) {
  uint64_t sum = 0;
  // One decoder serves all streams; start() is called before each to begin it anew.
  Lzma2Decoder decoder;
  for (const Bytes& stream : streams) {
    if (!decoder.start(Dictionary)) abort();
    // The input position lives across calls while the output position restarts, because each call
    // refills the same buffer from its beginning.
    size_t inPos = 0;
    Lzma2Status status;
    do {
      size_t outPos = 0;
      status =
          decoder.decode(stream.data(), stream.size(), &inPos, out.data(), out.size(), &outPos);
      // One byte in 4096 keeps the check cheap beside the decoding. Sampling restarts with every
      // piece, so the sums are comparable only if both decoders cut their output at multiples of
      // 4096.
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
  // A raw stream has no header to describe it, so the filter chain must repeat the encoder's
  // settings; the unknown id ends the list.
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
      // All input is supplied at once, hence LZMA_FINISH. LZMA_OK means there is more to fetch
      // into the emptied buffer.
      ret = lzma_code(&s, LZMA_FINISH);
      size_t produced = out.size() - s.avail_out;
      for (size_t i = 0; i < produced; i += 4096) sum += out[i];
    } while (ret == LZMA_OK);
    if (ret != LZMA_STREAM_END) abort();
    lzma_end(&s);
  }
  return sum;
}

double medianSeconds(const std::function<uint64_t()>& run, uint64_t* sum) {
  double took[Rounds];
  for (double& seconds : took) {
    auto started = std::chrono::steady_clock::now();
    *sum = run();
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  }
  std::sort(took, took + Rounds);
  return took[Rounds / 2];
}

// Up to Blocks * BlockSize bytes of the file; empty when it cannot be read.
Bytes fileStart(const char* path) {
  Bytes data(Blocks * BlockSize);
  FILE* f = fopen(path, "rb");
  if (!f) return {};
  data.resize(fread(data.data(), 1, data.size(), f));
  fclose(f);
  return data;
}

// The name a row goes by: the file's own, without its folders.
std::string rowName(const char* path) {
  std::string name = path;
  size_t slash = name.find_last_of("/\\");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

bool timeRow(const std::string& name, const std::function<Bytes(size_t)>& block, size_t blocks) {
  std::vector<Bytes> streams(blocks);
  std::vector<std::thread> encoders;
  size_t unpacked = 0;
  for (size_t b = 0; b < blocks; ++b) {
    encoders.emplace_back(
        [&streams, &block, b] { streams[b] = liblzmaEncode(block(b), Dictionary, false); });
  }
  for (std::thread& t : encoders) t.join();
  size_t packed = 0;
  for (size_t b = 0; b < blocks; ++b) {
    if (streams[b].empty()) return false;
    packed += streams[b].size();
    unpacked += block(b).size();
  }
  Bytes out(1u << 20);
  uint64_t ourSum = 0, theirSum = 0;
  double ourSeconds = medianSeconds([&] { return ours(streams, out); }, &ourSum);
  double theirSeconds = medianSeconds([&] { return theirs(streams, out); }, &theirSum);
  if (ourSum != theirSum) {
    fprintf(stderr, "lzma_speed: the decoders disagree\n");
    return false;
  }
  double mib = static_cast<double>(unpacked) / (1 << 20);
  printf("%-12s %10.1f %12.1f %12.1f %8.2f\n", name.c_str(),
         static_cast<double>(packed) / (1 << 20), mib / ourSeconds, mib / theirSeconds,
         theirSeconds / ourSeconds);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  printf("%-12s %10s %12s %12s %8s\n", "data", "packed MiB", "ours MiB/s", "liblzma MiB/s",
         "ratio");
  if (argc == 1) {
    for (int kind = 0; kind < 2; ++kind) {
      auto block = [kind](size_t b) {
        uint32_t seed = static_cast<uint32_t>(b + 1);
        return kind == 0 ? sampleText(BlockSize, seed) : sampleBinary(BlockSize, seed);
      };
      if (!timeRow(kind == 0 ? "text" : "binary", block, Blocks)) return 1;
    }
    return 0;
  }
  for (int i = 1; i < argc; ++i) {
    Bytes data = fileStart(argv[i]);
    if (data.empty()) {
      fprintf(stderr, "lzma_speed: cannot read %s\n", argv[i]);
      return 1;
    }
    auto block = [&data](size_t b) {
      size_t from = b * BlockSize;
      return Bytes(data.begin() + from, data.begin() + std::min(data.size(), from + BlockSize));
    };
    if (!timeRow(rowName(argv[i]), block, (data.size() + BlockSize - 1) / BlockSize)) return 1;
  }
  return 0;
}
