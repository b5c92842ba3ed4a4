#include "builder/pe/pe_checksum.h"

#include <string.h>

#include <algorithm>

#include "common/byte_view.h"

namespace {

constexpr uint32_t DosNewHeader = 0x3C;        // e_lfanew
constexpr uint32_t OptionalHeaderAt = 4 + 20;  // signature + IMAGE_FILE_HEADER
constexpr uint32_t CheckSumAt = 64;            // the same for PE32 and PE32+
constexpr uint32_t PeSignature = 0x4550;       // "PE\0\0"
constexpr uint64_t Fold = 0xFFFF;              // 2^16 is 1 modulo 0xFFFF
constexpr size_t RunWords = size_t{1} << 20;   // their sum stays far below 2^64

}  // namespace

void PeChecksum::add(uint64_t offset, const void* bytes, size_t n) {
  const uint8_t* p = static_cast<const uint8_t*>(bytes);
  if (n > 0 && offset % 2 != 0) {  // a byte at an odd offset is the high half of its word
    take(uint64_t{p[0]} << 8);
    ++p;
    --n;
  }
  // A 32-bit word at an even offset holds two 16-bit words, and 2^16 is 1
  // modulo 0xFFFF: adding the 32-bit words adds the 16-bit ones.
  while (n >= 4) {
    size_t run = n / 4 < RunWords ? n / 4 : RunWords;
    uint64_t words = 0;
    for (size_t i = 0; i < run; ++i) {
      uint32_t word;
      memcpy(&word, p + 4 * i, 4);
      words += word;
    }
    take(words);
    p += 4 * run;
    n -= 4 * run;
  }
  if (n >= 2) take(uint64_t{p[0]} | uint64_t{p[1]} << 8);
  if (n % 2 != 0) take(p[n - 1]);
}

void PeChecksum::addAround(uint32_t field, uint64_t offset, const void* bytes, size_t n) {
  const uint8_t* p = static_cast<const uint8_t*>(bytes);
  uint64_t from = field > offset ? std::min<uint64_t>(field - offset, n) : 0;
  uint64_t to =
      uint64_t{field} + 4 > offset ? std::min<uint64_t>(field + uint64_t{4} - offset, n) : 0;
  add(offset, p, static_cast<size_t>(from));
  add(offset + to, p + to, static_cast<size_t>(n - to));
}

void PeChecksum::take(uint64_t words) {
  if (words != 0) nonzero_ = true;
  sum_ = (sum_ + words % Fold) % Fold;
}

uint32_t PeChecksum::value(uint64_t length) const {
  // Adding with end-around carry leaves 0 only when every word was 0, and
  // 0xFFFF for any other multiple of 0xFFFF.
  uint64_t folded = sum_ == 0 && nonzero_ ? Fold : sum_;
  return static_cast<uint32_t>(folded + length);
}

bool peChecksumOffset(const uint8_t* head, size_t n, uint32_t* offset) {
  ByteView view(head, n);
  uint32_t peHeader = 0, signature = 0;
  if (!view.u32(DosNewHeader, &peHeader) || !view.u32(peHeader, &signature) ||
      signature != PeSignature) {
    return false;
  }
  uint64_t at = uint64_t{peHeader} + OptionalHeaderAt + CheckSumAt;
  uint32_t field = 0;
  if (!view.u32(at, &field)) return false;
  *offset = static_cast<uint32_t>(at);
  return true;
}
