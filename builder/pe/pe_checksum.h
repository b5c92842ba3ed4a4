// The checksum field of a PE optional header: the 16-bit words of the whole
// file (the field itself counted as zeros) added with end-around carry, plus
// the file's length. Bytes may be added in any order, each at its offset, so a
// file can be summed while it is written and its last bytes patched in later.
#pragma once

#include <stddef.h>
#include <stdint.h>

class PeChecksum {
 public:
  /// Adds `n` bytes found at file offset `offset` (the field must not be among them).
  void add(uint64_t offset, const void* bytes, size_t n);
  /// Adds them leaving out the 4 bytes of the field at `field`, wherever they
  /// fall among them (or none).
  void addAround(uint32_t field, uint64_t offset, const void* bytes, size_t n);
  /// The field's value for a file of `length` bytes holding everything added.
  uint32_t value(uint64_t length) const;

 private:
  void take(uint64_t words);

  uint64_t sum_ = 0;  // modulo 0xFFFF
  bool nonzero_ = false;
};

/// Offset of the checksum field in the executable whose first `n` bytes are
/// `head`; false when they do not hold a PE header with one.
bool peChecksumOffset(const uint8_t* head, size_t n, uint32_t* offset);
