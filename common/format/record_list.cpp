#include "common/format/record_list.h"

void growRecords(void** records, uint32_t* capacity, uint64_t wanted, size_t size) {
  uint64_t grown = *capacity ? uint64_t{*capacity} * 2 : 16;
  if (grown < wanted) grown = wanted;
  if (grown * size > SIZE_MAX || grown > UINT32_MAX) outOfMemory();
  void* moved = realloc(*records, static_cast<size_t>(grown * size));
  if (!moved) outOfMemory();
  *records = moved;
  *capacity = static_cast<uint32_t>(grown);
}
