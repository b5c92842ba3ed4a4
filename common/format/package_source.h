// The bytes of one package, however they are fetched: the stub reads its own
// file through its buffer, the builder's inspection commands read a
// package at its offsets, tests and fuzz targets hold one in memory.
#pragma once

#include <stdint.h>
#include <string.h>

#include "common/byte_view.h"

class PackageSource {
 public:
  /// Length of the package in bytes; 0 when it cannot be told.
  virtual uint64_t size() const = 0;
  /// The `n` bytes (at most BufferSize) at `offset`, valid until the next call;
  /// null when they do not all lie in the package or cannot be read. A source
  /// may record its own failure in its reporter (the stub's far seek does).
  virtual const uint8_t* bytesAt(uint64_t offset, uint32_t n) = 0;
  /// The package's path, for messages.
  virtual const char* name() const = 0;

 protected:
  /// Not virtual: nothing is deleted through this class, and the stub would
  /// pay for a deleting destructor and its entries in the table.
  ~PackageSource() = default;
};

/// A package held in memory; it does not own the bytes.
class MemorySource : public PackageSource {
 public:
  MemorySource(const uint8_t* data, size_t size) : bytes_(data, size) {}
  uint64_t size() const override { return bytes_.size(); }
  const uint8_t* bytesAt(uint64_t offset, uint32_t n) override { return bytes_.at(offset, n); }
  const char* name() const override { return "package"; }

 private:
  ByteView bytes_;
};
