/*
 * Follows a file's headers from the MZ mark through the PE offset to the machine field.
 */
#include "builder/package/x86_code.h"

#include "common/byte_view.h"

namespace {

constexpr uint32_t PeSignature = 0x00004550;  // "PE\0\0"
constexpr uint16_t MachineI386 = 0x014C;
constexpr uint16_t MachineAmd64 = 0x8664;

}  // namespace

bool holdsX86Code(const uint8_t* head, size_t n) {
  ByteView view(head, n);
  uint16_t mz = 0, machine = 0;
  uint32_t peHeader = 0, signature = 0;
  // Each read depends on the one before, so the chain stops at the first that fails; a short head
  // gives false.
  if (!view.u16(0, &mz) || mz != 0x5A4D || !view.u32(0x3C, &peHeader) ||
      !view.u32(peHeader, &signature) || signature != PeSignature ||
      !view.u16(uint64_t{peHeader} + 4, &machine))
    return false;
  return machine == MachineI386 || machine == MachineAmd64;
}
