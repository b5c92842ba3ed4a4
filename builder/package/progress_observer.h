// Told how far long work has come, for a progress line: the package writer
// tells the bytes it copies, --extract the bytes it writes, a compressor the
// bytes it has packed them into. Calls come often, from the copy loops: an
// observer keeps each one cheap. All come from one thread at a time.
#pragma once

#include <stdint.h>

class ProgressObserver {
 public:
  virtual ~ProgressObserver() = default;
  /// The work ahead: `bytes` in `files` files.
  virtual void start(uint64_t bytes, uint32_t files) = 0;
  /// `n` more of the bytes are done.
  virtual void moved(uint64_t n) = 0;
  /// One more of the files is done.
  virtual void fileDone() = 0;
  /// `n` more bytes came out of packing.
  virtual void packed(uint64_t n) = 0;
  /// All three at once, shown together.
  virtual void advanced(uint64_t bytes, uint32_t files, uint64_t packedBytes) {
    moved(bytes);
    for (uint32_t i = 0; i < files; ++i) fileDone();
    packed(packedBytes);
  }
  /// Other output comes: what the observer shows steps aside until the next call.
  virtual void clear() = 0;
  /// The work is over, done or not.
  virtual void finish() = 0;
};

/// Tells an observer, if there is one, the work ahead when it begins and that
/// it is over when the span ends, on every way out.
class ProgressSpan {
 public:
  ProgressSpan(ProgressObserver* observer, uint64_t bytes, uint32_t files) : observer_(observer) {
    if (observer_) observer_->start(bytes, files);
  }
  ~ProgressSpan() {
    if (observer_) observer_->finish();
  }
  ProgressSpan(const ProgressSpan&) = delete;
  ProgressSpan& operator=(const ProgressSpan&) = delete;

 private:
  ProgressObserver* observer_;
};
