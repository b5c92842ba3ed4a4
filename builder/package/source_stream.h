// The sources' bytes, in entry order, as one stream that compressed blocks
// are cut from. Each source must hold exactly its collected size.
#pragma once

#include <stdint.h>

#include <vector>

#include "common/file_operations.h"
#include "common/format/package_format.h"

class SourceStream {
 public:
  /// Failures are recorded in `report`.
  SourceStream(Reporter& report, const std::vector<FileEntry>& entries)
      : entries_(entries), source_(report) {}
  SourceStream(const SourceStream&) = delete;
  SourceStream& operator=(const SourceStream&) = delete;
  ~SourceStream();

  /// The stream's next `n` bytes into `out`. False, with the message recorded in
  /// the reporter, when a source does not open or read, or ends early.
  bool read(uint8_t* out, uint32_t n);
  /// After the last byte: the remaining (empty) sources opened, and each
  /// source checked to end where its size says. False as read() is.
  bool finish();

 private:
  bool next();
  bool endsHere();

  const std::vector<FileEntry>& entries_;
  size_t index_ = 0;  // of the source after the open one
  FileOperations source_;
  uint32_t left_ = 0;  // of the open source
};
