#include "common/format/record_list.h"

// In 32-bit arithmetic, which the stub's instructions take shortest: a count
// that wraps, or a size the address space cannot hold, is out of memory.
void* moreRecords(void** records, uint32_t* held, uint32_t* capacity, uint32_t count, size_t size) {
  uint32_t wanted = *held + count;
  if (wanted < count) outOfMemory();
  if (wanted > *capacity) {
    uint32_t grown = *capacity * 2 > *capacity ? *capacity * 2 : 16;
    if (grown < wanted) grown = wanted;
    if (grown > SIZE_MAX / size) outOfMemory();
    void* moved = realloc(*records, grown * size);
    if (!moved) outOfMemory();
    *records = moved;
    *capacity = grown;
  }
  void* room = static_cast<uint8_t*>(*records) + size_t{*held} * size;
  *held = wanted;
  return room;
}
