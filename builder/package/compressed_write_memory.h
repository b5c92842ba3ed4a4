// How a compressed build packs within the memory the process may use: the
// encoder, which decides the bytes, from the limits alone (the same limits,
// the same package), and how many blocks at once, which decides only the
// time, from what is spare now as well.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "builder/package/block_plan.h"
#include "platform/work_memory.h"

/// A packing thread's own address space beyond its encoder: its stack and
/// the C library's heap for it.
constexpr uint64_t PackingThreadMemory = uint64_t{72} << 20;

/// What a slot, one block at work, holds: its input, its packed output and,
/// where an executable's block may come, the filtered one.
struct SlotSize {
  uint32_t block;     // the largest block's size
  uint32_t filtered;  // the largest block's with a filter; 0: none has one
};

SlotSize slotSize(const std::vector<PlannedBlock>& plan);

/// Its buffers and one encoder of `step` with its thread; `encoders` of them
/// where both forms of an executable's block are packed at once.
uint64_t slotMemory(const SlotSize& size, uint8_t step, int encoders = 1);

struct Packing {
  uint8_t step;         // the encoder of every block (block_packer.h)
  size_t slots;         // blocks packed at once; 0: not even one fits
  bool variantsAtOnce;  // both forms of an executable's block packed at once
};

/// The strongest encoder whose slot fits `memory.granted`, then a slot a
/// thread: `threads` of them (0: one a processor of `processors`), at most
/// one a block, as many as fit `memory.spare`, at least one.
Packing packingFor(const std::vector<PlannedBlock>& plan, const platform::WorkMemory& memory,
                   uint32_t threads, uint32_t processors);
