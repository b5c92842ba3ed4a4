// How far the packing of a compressed package's blocks has come, for a
// progress line. The packers count what they take in and give out on atomics
// of their own; the writing thread sums them up while it waits for a block,
// a few times a second, and tells the observer the bytes taken in, the files
// whose bytes all are, and the bytes packed so far, at once.
#pragma once

#include <stdint.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "builder/package/block_plan.h"
#include "builder/package/progress_observer.h"
#include "common/format/package_format.h"

/// One packer's count of its block's bytes taken in and packed bytes given out.
struct PackGauge {
  std::atomic<uint32_t> in{0}, out{0};
};

class PackMeter {
 public:
  /// The blocks of `plan` cut from the bytes of `entries`, in their order;
  /// `progress` may be null.
  PackMeter(const std::vector<PlannedBlock>& plan, const std::vector<FileEntry>& entries,
            ProgressObserver* progress);

  /// Block `index` is packed by `variants` (1 or 2) packers counting on
  /// `gauges`, which stay in place until it is written.
  void started(uint32_t index, const PackGauge* gauges, uint32_t variants);
  /// Block `index` is written whole, in `packed` bytes; the observer is told.
  void written(uint32_t index, uint32_t packed);
  /// Tells the observer what the blocks have come to since it was last told.
  void tell();

  /// Waits until `done()` holds, telling the observer every tenth of a
  /// second; `done` turns true only before a call of wake().
  template <typename Done>
  void waitUntil(Done done) {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!done()) {
      woken_.wait_for(lock, std::chrono::milliseconds(100));
      lock.unlock();
      tell();
      lock.lock();
    }
  }
  /// From a packer's thread once it has finished: the waiting thread looks again.
  void wake();

 private:
  struct Block {
    uint64_t start;
    uint32_t size;
    const PackGauge* gauges = nullptr;
    uint32_t variants = 0;
    bool written = false;
    uint32_t packed = 0;
  };

  uint32_t taken(const Block& b) const;
  uint32_t filesTaken(const std::vector<uint64_t>& reach) const;

  std::vector<Block> blocks_;
  const std::vector<FileEntry>& entries_;
  ProgressObserver* progress_;
  uint64_t toldBytes_ = 0, toldPacked_ = 0;
  uint32_t toldFiles_ = 0;
  std::mutex mutex_;
  std::condition_variable woken_;
};
