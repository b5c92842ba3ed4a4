/*
 * Serves a byte range of a file piece by piece from one mapped window at a time, mapping the next
 * when the position reaches its end.
 */
#include "stub/content_stream.h"

ContentStream::ContentStream(FILE* file, uint64_t start, uint64_t end)
    : file_(file), position_(start), end_(end) {}

uint32_t ContentStream::next(uint32_t n, const uint8_t** bytes) {
  if (position_ >= end_) return 0;
  if (position_ >= windowEnd_) {
    // Bytes handed out earlier lie in this window, so callers must be done with them before asking
    // for more.
    platform::unmapWindow(&window_);
    uint64_t left = end_ - position_;
    uint32_t size = left < WindowSize ? static_cast<uint32_t>(left) : WindowSize;
    if (!platform::mapWindow(file_, position_, size, &window_)) return 0;
    windowStart_ = position_;
    windowEnd_ = position_ + size;
  }
  uint64_t inWindow = windowEnd_ - position_;
  uint32_t got = n < inWindow ? n : static_cast<uint32_t>(inWindow);
  *bytes = window_.bytes + (position_ - windowStart_);
  position_ += got;
  return got;
}
