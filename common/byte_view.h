// A bounds-checked view of untrusted bytes (a package, an executable, a version block):
// every read widens offset plus length to 64 bits and fails before it touches
// memory. Integers are little-endian.
#pragma once

#include <stddef.h>
#include <stdint.h>

inline uint32_t loadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

class ByteView {
 public:
  ByteView(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  size_t size() const { return size_; }
  /// True when `length` bytes from `offset` lie inside the view.
  bool has(uint64_t offset, uint64_t length) const {
    return offset <= size_ && length <= size_ - offset;
  }
  /// The `length` bytes at `offset`; null when they do not lie inside.
  const uint8_t* at(uint64_t offset, uint64_t length) const {
    return has(offset, length) ? data_ + offset : nullptr;
  }
  /// False (and `out` untouched) when the integer does not lie inside.
  bool u16(uint64_t offset, uint16_t* out) const {
    const uint8_t* p = at(offset, 2);
    if (!p) return false;
    *out = static_cast<uint16_t>(p[0] | p[1] << 8);
    return true;
  }
  bool u32(uint64_t offset, uint32_t* out) const {
    const uint8_t* p = at(offset, 4);
    if (!p) return false;
    *out = loadU32(p);
    return true;
  }

 private:
  const uint8_t* data_;
  size_t size_;
};

inline void storeU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

inline void storeU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
