// The decoder of the x86 branch filter (BCJ, as xz's "x86" filter, start
// offset 0): the encoder turned the relative targets of E8 (call) and E9 (jmp)
// into absolute ones, which compress better; this turns them back.
#pragma once

#include <stddef.h>
#include <stdint.h>

class X86Decoder {
 public:
  /// Converts `bytes`, the next `size` bytes of the stream, in place. Returns
  /// how many of them are final; the rest (at most 4) must come again at the
  /// front of the next call. At the stream's end they stay as they are.
  size_t decode(uint8_t* bytes, size_t size);

 private:
  uint32_t position_ = 0;  // stream offset of bytes[0]
  uint32_t lastOpcode_ = 0;
  // Bits 1-3: an opcode left unconverted 1-3 bytes back; bits 5-7: one whose
  // fifth byte was 00 or FF. Bits 0 and 4 take the opcode just passed.
  uint32_t recent_ = 0;
};
