// The contents of a compressed package: the files' heads tell which runs are
// executables, the plan cuts the stream into blocks, and the blocks are packed
// on several threads, a block a thread, and written in order. The table ahead
// of them is written last, when their sizes are known, and the contents are
// then read back once for the sums, which must see the bytes in order.
#include <string.h>

#include <atomic>
#include <deque>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "builder/package/block_packer.h"
#include "builder/package/block_plan.h"
#include "builder/package/code_filter.h"
#include "builder/package/pack_meter.h"
#include "builder/package/package_builder.h"
#include "builder/package/source_stream.h"
#include "common/messages.h"
#include "platform/file_seek.h"
#include "platform/work_memory.h"

namespace {

// Each source's size and the branch filter its code suits.
bool planFiles(Reporter& report, const std::vector<FileEntry>& entries,
               std::vector<PlanFile>* files) {
  FileOperations source(report);
  std::vector<uint8_t> head(CodeHeadSize);
  for (const FileEntry& e : entries) {
    openSource(source, e.name);
    if (!source.file) return false;
    size_t got = fread(head.data(), 1, e.size < CodeHeadSize ? e.size : CodeHeadSize, source.file);
    fclose(source.file);
    source.file = nullptr;
    files->push_back({e.size, codeFilter(head.data(), got)});
  }
  return true;
}

// A block in work: its bytes, and its packed forms without and (executables)
// with its branch filter; the smaller is kept, so the filter goes only where
// it helps: across files alike, it can hide their likeness.
struct Slot {
  std::vector<uint8_t> in, out, outFiltered;
  uint8_t filter = NoFilter;
  PackedBlock plain, filtered;
  std::thread worker, workerFiltered;
  PackGauge gauges[2];                // plain, filtered
  std::atomic<uint32_t> finished{0};  // forms packed

  ~Slot() { join(); }
  void join() {
    if (worker.joinable()) worker.join();
    if (workerFiltered.joinable()) workerFiltered.join();
  }
  const PackedBlock& best() const {
    return filter != NoFilter && filtered.method != BlockStored && filtered.size < plain.size
               ? filtered
               : plain;
  }
  const uint8_t* bytes() const {
    const PackedBlock& b = best();
    return b.method == BlockStored ? in.data() : &b == &filtered ? outFiltered.data() : out.data();
  }
};

// The plan's filter for a block, where the compression has a method for it.
uint8_t usableFilter(uint8_t filter, uint32_t methods) {
  BlockMethod method = lzma2Method(filter);
  return method != BlockStored && (methods & methodBit(method)) ? filter : NoFilter;
}

struct Threads {
  size_t slots;
  bool variantsAtOnce;  // both forms of an executable's block packed at once
};

// A slot a core, as long as each has its block, its output room and its
// encoder within the memory the machine can spare; an executable's second
// encoder runs beside the first only where there is room for it too.
Threads threadsFor(const std::vector<PlannedBlock>& plan) {
  uint32_t largest = 0;
  for (const PlannedBlock& b : plan) largest = b.size > largest ? b.size : largest;
  uint64_t buffers = 3 * uint64_t{largest}, encoder = packerMemory(largest);
  uint64_t memory = platform::workMemory();
  size_t cores = std::thread::hardware_concurrency();
  size_t n = cores < plan.size() ? cores : plan.size();
  uint64_t fit = memory / (buffers + encoder);
  n = fit < n ? static_cast<size_t>(fit) : n;
  n = n > 0 ? n : 1;
  return {n, n * (buffers + 2 * encoder) <= memory};
}

// Runs `job` on `thread`, or here when the system gives no thread.
template <typename Job>
void start(std::thread& thread, Job job) {
  try {
    thread = std::thread(job);
  } catch (const std::system_error&) {
    job();
  }
}

uint32_t variants(const Slot& slot) { return slot.filter == NoFilter ? 1 : 2; }

void startPacking(Slot& slot, const PlannedBlock& block, bool variantsAtOnce, uint32_t index,
                  PackMeter& meter) {
  uint32_t size = block.size;
  slot.filter = block.filter;
  slot.finished = 0;
  for (PackGauge& g : slot.gauges) g.in = g.out = 0;
  meter.started(index, slot.gauges, variants(slot));
  // Room for one byte less than the block: what does not fit is stored.
  auto plain = [&slot, &meter, size] {
    slot.plain =
        packBlock(slot.in.data(), size, NoFilter, slot.out.data(), size - 1, &slot.gauges[0]);
    ++slot.finished;
    meter.wake();
  };
  auto filtered = [&slot, &meter, size] {
    slot.filtered = packBlock(slot.in.data(), size, slot.filter, slot.outFiltered.data(), size - 1,
                              &slot.gauges[1]);
    ++slot.finished;
    meter.wake();
  };
  if (block.filter == NoFilter || variantsAtOnce) {
    start(slot.worker, plain);
    if (block.filter != NoFilter) start(slot.workerFiltered, filtered);
    return;
  }
  start(slot.worker, [plain, filtered] {
    plain();
    filtered();
  });
}

class BlockWriter {
 public:
  BlockWriter(FileOperations& package, uint32_t count, PackMeter& meter)
      : package_(package), meter_(meter), records_(count), offset_(packedBlocksOffset(count)) {}

  // Waits for the slot's block, then writes it after the one before.
  void finish(Slot& slot, uint32_t index) {
    meter_.waitUntil([&slot] { return slot.finished == variants(slot); });
    slot.join();
    if (package_.report.error) return;
    if (!slot.plain.done || (slot.filter != NoFilter && !slot.filtered.done)) {
      package_.report.setError(msg::NoMemoryToCompress, package_.fileName.c_str());
      return;
    }
    const PackedBlock& p = slot.best();
    BlockRecord& r = records_[index];
    r.offset = offset_;
    r.packedSize = p.size;
    r.unpackedSize = static_cast<uint32_t>(slot.in.size());
    r.method = p.method;
    r.dictionary = p.method == BlockStored ? 0 : p.dictionary;
    package_.writeFrom(slot.bytes(), p.size);
    offset_ += p.size;
    meter_.written(index, p.size);
  }

  // The table in the room left for it at `start`.
  void writeTable(uint64_t start) {
    std::vector<uint8_t> table(
        static_cast<size_t>(packedBlocksOffset(static_cast<uint32_t>(records_.size()))));
    BlockTableHeader header = {static_cast<uint32_t>(records_.size()), 0};
    encodeBlockTableHeader(header, table.data());
    for (size_t i = 0; i < records_.size(); ++i) {
      encodeBlockRecord(records_[i], table.data() + packedBlocksOffset(static_cast<uint32_t>(i)));
    }
    seek(start);
    writeAll(table);
  }

  void writeAll(const std::vector<uint8_t>& bytes) {
    for (size_t at = 0; at < bytes.size() && !package_.report.error; at += BufferSize) {
      size_t n = bytes.size() - at < BufferSize ? bytes.size() - at : BufferSize;
      package_.writeFrom(bytes.data() + at, static_cast<uint32_t>(n));
    }
  }

  void seek(uint64_t at) {
    if (!package_.report.error && !platform::seekFile(package_.file, at)) {
      package_.report.setError(msg::ErrorMoveInFile, package_.fileName.c_str());
    }
  }

  uint64_t size() const { return offset_; }

 private:
  FileOperations& package_;
  PackMeter& meter_;
  std::vector<BlockRecord> records_;
  uint64_t offset_;  // from contentsOffset, where the next block goes
};

// A block's bytes in pieces, the meter told between them: reading one from
// a slow disk takes seconds.
bool readBlock(SourceStream& stream, uint8_t* out, uint32_t size, PackMeter& meter) {
  constexpr uint32_t Piece = 16u << 20;
  for (uint32_t at = 0; at < size; at += Piece) {
    if (!stream.read(out + at, size - at < Piece ? size - at : Piece)) return false;
    meter.tell();
  }
  return true;
}

// The written contents once more, in order, into the sums.
void sumBack(FileOperations& package, uint64_t start, uint64_t size, PackageSums& sums) {
  if (package.report.error) return;
  if (!platform::seekFile(package.file, start)) {
    package.report.setError(msg::ErrorMoveInFile, package.fileName.c_str());
    return;
  }
  for (uint64_t left = size; left > 0;) {
    uint32_t n = left < BufferSize ? static_cast<uint32_t>(left) : BufferSize;
    if (fread(package.buffer, 1, n, package.file) != n) {
      package.report.setError(msg::ErrorReadingFile, package.fileName.c_str());
      return;
    }
    sums.add(package.buffer, n);
    left -= n;
  }
}

}  // namespace

bool PackageBuilder::writeCompressedContents(FileOperations& package) {
  uint64_t start = contentsOffset(header);
  std::vector<PlanFile> files;
  if (!planFiles(report, entries, &files)) return !showIfPending(report);
  std::vector<PlannedBlock> plan = planBlocks(files);
  for (PlannedBlock& block : plan) block.filter = usableFilter(block.filter, compression->methods);
  uint32_t count = static_cast<uint32_t>(plan.size());
  uint64_t total = 0;
  for (const PlannedBlock& b : plan) total += b.size;
  // Over once the threads, whose slots go first, are done.
  ProgressSpan span(progress, total, static_cast<uint32_t>(entries.size()));
  PackMeter meter(plan, entries, progress);
  BlockWriter writer(package, count, meter);
  writer.seek(start);
  writer.writeAll(std::vector<uint8_t>(static_cast<size_t>(packedBlocksOffset(count))));

  Threads threads = threadsFor(plan);
  std::vector<std::unique_ptr<Slot>> slots(threads.slots);
  for (auto& slot : slots) slot = std::make_unique<Slot>();
  std::deque<std::pair<Slot*, uint32_t>> busy;  // in block order
  auto finishOldest = [&] {
    Slot* slot = busy.front().first;
    writer.finish(*slot, busy.front().second);
    busy.pop_front();
    return slot;
  };
  SourceStream stream(report, entries);
  for (uint32_t i = 0; i < count && !report.error; ++i) {
    Slot* slot = i < slots.size() ? slots[i].get() : finishOldest();
    if (report.error) break;
    slot->in.resize(plan[i].size);
    slot->out.resize(plan[i].size);
    slot->outFiltered.resize(plan[i].filter != NoFilter ? plan[i].size : 0);
    if (!readBlock(stream, slot->in.data(), plan[i].size, meter)) break;
    startPacking(*slot, plan[i], threads.variantsAtOnce, i, meter);
    busy.emplace_back(slot, i);
  }
  while (!busy.empty()) finishOldest();
  if (!report.error) stream.finish();
  writer.writeTable(start);
  sumBack(package, start, writer.size(), sums);
  if (!report.error && fflush(package.file) != 0) {
    report.setError(msg::ErrorWriteInFile, package.fileName.c_str());
  }
  return !showIfPending(report);
}
