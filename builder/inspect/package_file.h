// A package on disk, read at its offsets through the package reader.
#pragma once

#include <stdint.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "common/format/package_source.h"

class PackageFile : public PackageSource {
 public:
  PackageFile() = default;
  PackageFile(const PackageFile&) = delete;
  PackageFile& operator=(const PackageFile&) = delete;
  ~PackageFile();

  /// Opens `path` for reading. False, with what stands in the way in
  /// `problem`, for a missing file, a folder, a pipe or a device, or a file
  /// that cannot be opened; a pipe is never opened, so nothing waits on it.
  bool open(const char* path, std::string* problem);

  uint64_t size() const override { return size_; }
  const uint8_t* bytesAt(uint64_t offset, uint32_t n) override;
  const char* name() const override { return path_.c_str(); }

  /// open(), and when it fails "PATH: problem" on standard error.
  bool openShowingWhy(const char* path);

 private:
  FILE* file_ = nullptr;
  uint64_t size_ = 0;
  std::string path_;
  std::vector<uint8_t> buffer_;
};
