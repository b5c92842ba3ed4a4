#include "builder/package/pack_meter.h"

PackMeter::PackMeter(const std::vector<PlannedBlock>& plan, const std::vector<FileEntry>& entries,
                     ProgressObserver* progress)
    : entries_(entries), progress_(progress) {
  for (const PlannedBlock& b : plan) blocks_.push_back({b.start, b.size});
}

void PackMeter::started(uint32_t index, const PackGauge* gauges, uint32_t variants) {
  blocks_[index].gauges = gauges;
  blocks_[index].variants = variants;
}

void PackMeter::written(uint32_t index, uint32_t packed) {
  blocks_[index].written = true;
  blocks_[index].packed = packed;
  tell();
}

void PackMeter::wake() {
  std::lock_guard<std::mutex> lock(mutex_);
  woken_.notify_all();
}

// A block packed twice (with and without its filter) is half taken once one
// packer has been through it.
uint32_t PackMeter::taken(const Block& b) const {
  if (b.written) return b.size;
  if (!b.gauges) return 0;
  uint64_t in = 0;
  for (uint32_t v = 0; v < b.variants; ++v) in += b.gauges[v].in.load(std::memory_order_relaxed);
  in /= b.variants;
  return in < b.size ? static_cast<uint32_t>(in) : b.size;
}

// A file counts once every block that holds its bytes has taken them in; an
// empty one once its block has come to where it would be.
uint32_t PackMeter::filesTaken(const std::vector<uint64_t>& reach) const {
  uint32_t files = 0;
  uint64_t start = 0;
  size_t k = 0;  // the block where the file starts
  for (const FileEntry& e : entries_) {
    uint64_t end = start + e.size;
    while (k + 1 < blocks_.size() && blocks_[k + 1].start <= start) ++k;
    bool done = blocks_.empty() || reach[k] >= start;
    for (size_t j = k; done && j < blocks_.size() && blocks_[j].start < end; ++j) {
      uint64_t blockEnd = blocks_[j].start + blocks_[j].size;
      done = reach[j] >= (end < blockEnd ? end : blockEnd);
    }
    files += done;
    start = end;
  }
  return files;
}

// The figures only grow: a packer's output so far may exceed the smaller
// form its block is written in. Told even when they stand still, so that the
// line shows while a block is read.
void PackMeter::tell() {
  if (!progress_) return;
  uint64_t bytes = 0, packed = 0;
  std::vector<uint64_t> reach(blocks_.size());
  for (size_t i = 0; i < blocks_.size(); ++i) {
    const Block& b = blocks_[i];
    uint32_t in = taken(b);
    bytes += in;
    reach[i] = b.start + in;
    packed += b.written ? b.packed : b.gauges ? b.gauges[0].out.load(std::memory_order_relaxed) : 0;
  }
  uint32_t files = filesTaken(reach);
  uint64_t moreBytes = bytes > toldBytes_ ? bytes - toldBytes_ : 0;
  uint64_t morePacked = packed > toldPacked_ ? packed - toldPacked_ : 0;
  uint32_t moreFiles = files > toldFiles_ ? files - toldFiles_ : 0;
  toldBytes_ += moreBytes;
  toldPacked_ += morePacked;
  toldFiles_ += moreFiles;
  progress_->advanced(moreBytes, moreFiles, morePacked);
}
