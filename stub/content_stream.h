// The package's bytes read forward from one offset to another through mapped
// windows of a few MiB: the stub is a 32-bit program, and a window shows the
// system's cached pages without a copy into a buffer of ours.
#pragma once

#include <stdint.h>
#include <stdio.h>

#include "platform/file_window.h"

constexpr uint32_t WindowSize = 8u << 20;

class ContentStream {
 public:
  /// Reads `file` from `start` up to `end`, which must lie inside the file.
  ContentStream(FILE* file, uint64_t start, uint64_t end);
  ~ContentStream() { platform::unmapWindow(&window_); }
  ContentStream(const ContentStream&) = delete;
  ContentStream& operator=(const ContentStream&) = delete;

  /// Points `bytes` at the next bytes, at most `n`, fewer where a window ends,
  /// and moves past them. 0 at the end, or when a window cannot be mapped.
  uint32_t next(uint32_t n, const uint8_t** bytes);

 private:
  FILE* file_;
  uint64_t position_;
  uint64_t end_;
  uint64_t windowStart_ = 0;
  uint64_t windowEnd_ = 0;
  platform::FileWindow window_;
};
