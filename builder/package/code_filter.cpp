/*
 * Recognizes an executable by following the offset at 0x3C to the PE signature, then maps the
 * machine number behind it to a filter.
 */
#include "builder/package/code_filter.h"

#include "common/byte_view.h"
#include "common/codec/branch_filters.h"

namespace {

constexpr uint32_t PeSignature = 0x00004550;  // "PE\0\0"

}  // namespace

// Each read depends on the one before, so the order of the checks matters.
uint8_t codeFilter(const uint8_t* head, size_t n) {
  ByteView view(head, n);
  uint16_t mz = 0, machine = 0;
  uint32_t peHeader = 0, signature = 0;
  if (!view.u16(0, &mz) || mz != 0x5A4D || !view.u32(0x3C, &peHeader) ||
      !view.u32(peHeader, &signature) || signature != PeSignature ||
      !view.u16(uint64_t{peHeader} + 4, &machine))
    return NoFilter;
  return filterForMachine(machine);
}
