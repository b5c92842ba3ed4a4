// A growable list of plain fixed-size records, kept in one allocation, for
// code that must not need the C++ library (the extractor stub).
#pragma once

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "common/text.h"

/// Room for `count` more records of `size` bytes after the `*held` at
/// `*records`, the allocation grown to hold them (doubling, from 16), and
/// `*held` counting them. Ends the program with "Not enough memory" when it
/// cannot grow. One function for every kind of record: the stub carries it once.
void* moreRecords(void** records, uint32_t* held, uint32_t* capacity, uint32_t count, size_t size);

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
    void* room = records_;
    void* to = moreRecords(&room, &count_, &capacity_, count, sizeof(Record));
    records_ = static_cast<Record*>(room);
    memcpy(to, bytes, size_t{count} * sizeof(Record));
  }
  void append(const Record& record) { appendBytes(&record, 1); }

  uint32_t count() const { return count_; }
  bool empty() const { return count_ == 0; }
  const Record& operator[](uint32_t i) const { return records_[i]; }
  Record& operator[](uint32_t i) { return records_[i]; }
  const Record* begin() const { return records_; }
  const Record* end() const { return records_ + count_; }
  Record* begin() { return records_; }
  Record* end() { return records_ + count_; }

 private:
  Record* records_ = nullptr;
  uint32_t count_ = 0;
  uint32_t capacity_ = 0;
};
