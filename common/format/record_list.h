// A growable list of plain fixed-size records, kept in one allocation, for
// code that must not need the C++ library (the extractor stub).
#pragma once

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "common/text.h"

/// Grows the allocation at `*records` to hold at least `wanted` records of `size`
/// bytes, doubling; ends the program with "Not enough memory" when it cannot.
void growRecords(void** records, uint32_t* capacity, uint64_t wanted, size_t size);

template <typename Record>
class RecordList {
 public:
  RecordList() = default;
  RecordList(const RecordList&) = delete;
  RecordList& operator=(const RecordList&) = delete;
  ~RecordList() { free(records_); }

  /// Copies `count` records from `bytes` (packed, byte for byte) to the end.
  /// Ends the program with "Not enough memory" when the list cannot grow.
  void appendBytes(const void* bytes, uint32_t count) {
    reserve(count_ + count);
    memcpy(records_ + count_, bytes, size_t{count} * sizeof(Record));
    count_ += count;
  }
  void append(const Record& record) { appendBytes(&record, 1); }

  uint32_t count() const { return count_; }
  bool empty() const { return count_ == 0; }
  const Record& operator[](uint32_t i) const { return records_[i]; }
  Record& operator[](uint32_t i) { return records_[i]; }
  const Record* begin() const { return records_; }
  const Record* end() const { return records_ + count_; }

 private:
  void reserve(uint64_t wanted) {
    if (wanted <= capacity_) return;
    void* grown = records_;
    growRecords(&grown, &capacity_, wanted, sizeof(Record));
    records_ = static_cast<Record*>(grown);
  }

  Record* records_ = nullptr;
  uint32_t count_ = 0;
  uint32_t capacity_ = 0;
};
