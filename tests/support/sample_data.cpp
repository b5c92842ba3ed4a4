/*
 * Builds reproducible test bytes: every builder seeds its own generator, so the same size and seed
 * give the same bytes. Three of them append whole words, records or instructions until the size is
 * reached, then cut off the excess. The order of draws is part of the result, so one draw more or
 * less changes what follows it.
 */
#include "tests/support/sample_data.h"

#include <string.h>

namespace {

struct Random {
  uint64_t state;
  explicit Random(uint32_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint32_t next() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    // The low bits of such a generator repeat after short periods, so the upper 31 are used.
    return static_cast<uint32_t>(state >> 33);
  }
  uint32_t below(uint32_t n) { return next() % n; }
};

}  // namespace

std::vector<uint8_t> sampleText(size_t size, uint32_t seed) {
  static const char* const words[] = {
      "the",     "package", "installer", "writes",  "every", "file", "into",   "its",
      "folder",  "and",     "checks",    "each",    "name",  "of",   "a",      "setup",
      "program", "window",  "shows",     "the",     "size",  "left", "before", "copying",
      "version", "record",  "settings",  "archive", "block", "data", "stream", "end"};
  Random random(seed);
  std::vector<uint8_t> text;
  // The last round adds at most 11 bytes, "installer" with a space and a digit, so the slack
  // spares a reallocation.
  text.reserve(size + 16);
  while (text.size() < size) {
    const char* word = words[random.below(sizeof words / sizeof *words)];
    text.insert(text.end(), word, word + strlen(word));
    uint32_t r = random.below(16);
    text.push_back(r == 0 ? '\n' : r == 1 ? ',' : ' ');
    if (r == 2) text.push_back(static_cast<uint8_t>('0' + random.below(10)));
  }
  text.resize(size);
  return text;
}

std::vector<uint8_t> sampleRandom(size_t size, uint32_t seed) {
  Random random(seed);
  std::vector<uint8_t> bytes(size);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(random.next());
  return bytes;
}

std::vector<uint8_t> sampleBinary(size_t size, uint32_t seed) {
  Random random(seed);
  std::vector<uint8_t> bytes;
  bytes.reserve(size + 32);
  uint32_t counter = 0;
  while (bytes.size() < size) {
    // Braces evaluate left to right, which fixes the order of the draws. The last field is zero
    // three times in four.
    uint32_t fields[4] = {counter++, random.below(256), 0x1000u + random.below(16) * 4,
                          random.below(4) ? 0u : random.next()};
    for (uint32_t field : fields)
      for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(field >> (8 * i)));
    if (random.below(8) == 0)
      for (uint32_t n = random.below(12); n; --n)
        bytes.push_back(static_cast<uint8_t>(random.next()));
  }
  bytes.resize(size);
  return bytes;
}

std::vector<uint8_t> sampleX86(size_t size, uint32_t seed) {
  Random random(seed);
  uint32_t targets[40];
  // The added 1 allows a target at the very end and keeps the divisor above zero for size 0.
  for (uint32_t& t : targets) t = random.below(static_cast<uint32_t>(size) + 1);
  static const uint8_t plain[] = {0x55, 0x8B, 0xEC, 0x83, 0xC4, 0x89, 0x45, 0xF8,
                                  0x5D, 0xC3, 0x50, 0x6A, 0x00, 0xFF, 0x75, 0x08};
  std::vector<uint8_t> code;
  code.reserve(size + 8);
  while (code.size() < size) {
    uint32_t r = random.below(10);
    if (r < 3) {
      // A call or jump whose relative target leads to one of the targets.
      uint32_t target = targets[random.below(40)];
      // Counted from the end of the five-byte instruction, wrapping for backward targets: at
      // offset 100, target 10 gives 10 - 105, stored as A1 FF FF FF.
      uint32_t relative = target - static_cast<uint32_t>(code.size() + 5);
      code.push_back(r == 0 ? 0xE9 : 0xE8);
      for (int i = 0; i < 4; ++i) code.push_back(static_cast<uint8_t>(relative >> (8 * i)));
    } else if (r == 3) {
      code.push_back(static_cast<uint8_t>(0xE8 + random.below(2)));  // an opcode-like byte in data
    } else {
      code.push_back(plain[random.below(sizeof plain)]);
    }
  }
  code.resize(size);
  return code;
}
