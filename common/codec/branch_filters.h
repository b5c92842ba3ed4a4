// The branch filters' decoders. A branch filter turns the relative targets of
// a machine's calls and jumps into absolute ones, which compress better; its
// decoder turns them back. Each is xz's filter of the same name (start offset
// 0) and goes by xz's filter ID, which liblzma's encoder takes as it is.
#pragma once

#include <stddef.h>
#include <stdint.h>

constexpr uint8_t NoFilter = 0;
constexpr uint8_t XzFilterX86 = 0x04;

/// The filter that suits the code of a Windows executable for PE `machine`;
/// NoFilter when none does.
constexpr uint8_t filterForMachine(uint16_t machine) {
  return machine == 0x014C /* i386 */ || machine == 0x8664 /* AMD64 */ ? XzFilterX86 : NoFilter;
}

/// The x86 filter (BCJ): E8 (call) and E9 (jmp).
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

/// Runs the decoder of `filter` (not NoFilter) over a whole stream of `size`
/// bytes, in place. A stream's last bytes, too short for an operand, stay as
/// they are.
inline void unfilter(uint8_t filter, uint8_t* bytes, size_t size) {
  if (filter == XzFilterX86) X86Decoder().decode(bytes, size);
}
