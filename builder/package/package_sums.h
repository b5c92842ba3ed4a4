// What the builder computes over a package while its data area is written:
// the data area's check and the executable's PE checksum.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "builder/pe/pe_checksum.h"
#include "common/format/package_check.h"

class PackageSums {
 public:
  PackageSums() = default;
  /// Sums for a data area at `dataOffset` whose check value field lies at
  /// `checkValueOffset` from there.
  PackageSums(uint32_t dataOffset, uint64_t checkValueOffset)
      : hash(checkValueOffset), end(dataOffset) {}

  /// The next `n` bytes of the data area, in order.
  void add(const void* bytes, size_t n) {
    hash.update(bytes, n);
    pe.add(end, bytes, n);
    end += n;
  }
  /// add() for a caller that knows the sums only as a context pointer.
  static void addTo(void* sums, const uint8_t* bytes, size_t n) {
    static_cast<PackageSums*>(sums)->add(bytes, n);
  }

  DataAreaHash hash{0};
  PeChecksum pe;
  uint64_t end = 0;  // file offset after the last byte added
};
