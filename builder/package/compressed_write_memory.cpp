/*
 * Turns a block plan and two memory figures into an encoder step and a number of slots. The plan's
 * largest blocks give the cost of a slot, and the first step whose cost fits `memory.granted` is
 * taken. With that step fixed, `memory.spare` limits the slots.
 */
#include "builder/package/compressed_write_memory.h"

#include "builder/package/block_packer.h"

SlotSize slotSize(const std::vector<PlannedBlock>& plan) {
  SlotSize size = {0, 0};
  for (const PlannedBlock& b : plan) {
    if (b.size > size.block) size.block = b.size;
    if (b.filter != NoFilter && b.size > size.filtered) size.filtered = b.size;
  }
  return size;
}

uint64_t slotMemory(const SlotSize& size, uint8_t step, int encoders) {
  // Widened before doubling: twice a 32-bit block size may not fit 32 bits.
  uint64_t buffers = 2 * uint64_t{size.block} + size.filtered;
  return buffers + encoders * (packerMemory(size.block, step) + PackingThreadMemory);
}

Packing packingFor(const std::vector<PlannedBlock>& plan, const platform::WorkMemory& memory,
                   uint32_t threads, uint32_t processors) {
  Packing packing = {0, 0, false};
  SlotSize size = slotSize(plan);
  if (plan.empty()) return packing;
  while (slotMemory(size, packing.step) > memory.granted) {
    if (packing.step == LastEncoderStep) return packing;
    ++packing.step;
  }
  size_t wanted = threads ? threads : processors;
  size_t n = wanted < plan.size() ? wanted : plan.size();
  uint64_t fit = memory.spare / slotMemory(size, packing.step);
  n = fit < n ? static_cast<size_t>(fit) : n;
  packing.slots = n > 0 ? n : 1;
  // The slots are settled by now, so packing both forms at once does not cost a slot.
  packing.variantsAtOnce =
      size.filtered && packing.slots * slotMemory(size, packing.step, 2) <= memory.spare;
  return packing;
}
