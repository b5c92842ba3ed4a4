#include "common/codec/branch_filters.h"

#include "common/byte_view.h"

namespace {

bool highByte(uint8_t b) { return b == 0 || b == 0xFF; }

}  // namespace

size_t X86Decoder::decode(uint8_t* bytes, size_t size) {
  if (size < 5) return 0;
  // Far enough back forgets everything; clamping keeps the distance from
  // wrapping around in streams past 4 GiB.
  if (position_ - lastOpcode_ > 4) lastOpcode_ = position_ - 4;
  size_t i = 0;
  while (i < size - 4) {
    if ((bytes[i] & 0xFE) != 0xE8) {
      ++i;
      continue;
    }
    uint32_t here = position_ + static_cast<uint32_t>(i);
    uint32_t gap = here - lastOpcode_;
    lastOpcode_ = here;
    for (uint32_t k = gap < 4 ? gap : 4; k; --k) recent_ = (recent_ & 0x77) << 1;

    uint8_t top = bytes[i + 4];
    uint32_t before = (recent_ >> 1) & 7;
    if (!highByte(top) || (recent_ >> 1) >= 0x10 || (before & (before - 1)) != 0) {
      ++i;
      recent_ |= highByte(top) ? 0x11 : 0x01;
      continue;
    }
    uint32_t value = loadU32(bytes + i + 1);
    uint32_t target;
    for (;;) {
      target = value - (here + 5);
      if (recent_ == 0) break;
      // Undoes the encoder's flips of the bits below the byte that lines up
      // with the high byte of the unconverted opcode `back` bytes before.
      uint32_t back = before == 4 ? 3 : before;
      uint32_t shift = 32 - back * 8;
      if (!highByte(static_cast<uint8_t>(target >> (shift - 8)))) break;
      value = target ^ ((1u << shift) - 1);
    }
    target = (target & 0x00FFFFFFu) | (0u - ((target >> 24) & 1)) << 24;
    storeU32(bytes + i + 1, target);
    i += 5;
    recent_ = 0;
  }
  position_ += static_cast<uint32_t>(i);
  return i;
}
