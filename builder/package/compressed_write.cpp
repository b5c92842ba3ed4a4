// The contents of a compressed package: the files' heads tell which runs are
// executables, the plan cuts the stream into blocks, and the blocks are packed
// on several threads, a block a thread, and written in order. The table ahead
// of them is written last, when their sizes are known, and the contents are
// then read back once for the sums, which must see the bytes in order.
#include <string.h>

#include <atomic>
#include <deque>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "builder/package/block_packer.h"
#include "builder/package/block_plan.h"
#include "builder/package/code_filter.h"
#include "builder/package/compressed_write_memory.h"
#include "builder/package/entry_order.h"
#include "builder/package/pack_meter.h"
#include "builder/package/package_builder.h"
#include "builder/package/source_stream.h"
#include "common/messages.h"
#include "platform/file_seek.h"
#include "platform/work_memory.h"
#include "platform/worker_thread.h"

namespace {

// Each source's size, the branch filter its code suits and how it stands to
// the one before.
bool planFiles(Reporter& report, const std::vector<FileEntry>& entries,
               std::vector<PlanFile>* files) {
  FileOperations source(report);
  std::vector<uint8_t> head(CodeHeadSize);
  for (size_t i = 0; i < entries.size(); ++i) {
    const FileEntry& e = entries[i];
    openSource(source, e.name);
    if (!source.file) return false;
    size_t got = fread(head.data(), 1, e.size < CodeHeadSize ? e.size : CodeHeadSize, source.file);
    fclose(source.file);
    source.file = nullptr;
    uint8_t filter = codeFilter(head.data(), got);
    LikeBorder border = i == 0 ? LikeBorder::Kind
                               : likeBorder(entries[i - 1], files->back().filter != NoFilter, e,
                                            filter != NoFilter);
    files->push_back({e.size, filter, border});
  }
  return true;
}

// A block in work: its bytes, and its packed forms without and (executables)
// with its branch filter; the smaller is kept, so the filter goes only where
// it helps: across files alike, it can hide their likeness.
struct Slot {
  std::unique_ptr<uint8_t[]> in, out, outFiltered;
  uint32_t size = 0;  // of the block in it
  uint8_t filter = NoFilter;
  LiteralContext context;
  PackedBlock plain, filtered;
  std::thread worker, workerFiltered;
  PackGauge gauges[2];                // plain, filtered
  std::atomic<uint32_t> finished{0};  // forms packed on the threads

  ~Slot() { join(); }
  // Room for any block of the plan; false when the memory is not there.
  bool make(const SlotSize& most) {
    in.reset(new (std::nothrow) uint8_t[most.block]);
    out.reset(new (std::nothrow) uint8_t[most.block]);
    if (most.filtered) outFiltered.reset(new (std::nothrow) uint8_t[most.filtered]);
    return in && out && (outFiltered || !most.filtered);
  }
  void join() {
    if (worker.joinable()) worker.join();
    if (workerFiltered.joinable()) workerFiltered.join();
  }
  bool done() const { return plain.done && (filter == NoFilter || filtered.done); }
  const PackedBlock& best() const {
    return filter != NoFilter && filtered.method != BlockStored && filtered.size < plain.size
               ? filtered
               : plain;
  }
  const uint8_t* bytes() const {
    const PackedBlock& b = best();
    return b.method == BlockStored ? in.get() : &b == &filtered ? outFiltered.get() : out.get();
  }
};

// The plan's filter for a block, where the compression has a method for it.
uint8_t usableFilter(uint8_t filter, uint32_t methods) {
  BlockMethod method = lzma2Method(filter);
  return method != BlockStored && (methods & methodBit(method)) ? filter : NoFilter;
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

// Room for one byte less than the block: what does not fit is stored.
void packPlain(Slot& slot, uint8_t step) {
  slot.plain = packBlock(slot.in.get(), slot.size, NoFilter, slot.out.get(), slot.size - 1, step,
                         &slot.gauges[0], slot.context);
}

void packFiltered(Slot& slot, uint8_t step) {
  slot.filtered = packBlock(slot.in.get(), slot.size, slot.filter, slot.outFiltered.get(),
                            slot.size - 1, step, &slot.gauges[1], slot.context);
}

uint32_t variants(const Slot& slot) { return slot.filter == NoFilter ? 1 : 2; }

void startPacking(Slot& slot, uint8_t step, bool variantsAtOnce, uint32_t index, PackMeter& meter) {
  Slot* s = &slot;
  PackMeter* m = &meter;
  slot.finished = 0;
  for (PackGauge& g : slot.gauges) g.in = g.out = 0;
  meter.started(index, slot.gauges, variants(slot));
  auto plain = [s, m, step] {
    packPlain(*s, step);
    ++s->finished;
    m->wake();
  };
  auto filtered = [s, m, step] {
    packFiltered(*s, step);
    ++s->finished;
    m->wake();
  };
  if (slot.filter == NoFilter || variantsAtOnce) {
    start(slot.worker, plain);
    if (slot.filter != NoFilter) start(slot.workerFiltered, filtered);
    return;
  }
  start(slot.worker, [plain, filtered] {
    plain();
    filtered();
  });
}

// "128 MiB", or KiB below a MiB.
std::string shownSize(uint32_t bytes) {
  return bytes >= (1u << 20) ? std::to_string(bytes >> 20) + " MiB"
                             : std::to_string(bytes >> 10) + " KiB";
}

// The strongest encoder liblzma gets the memory for beside the first slot,
// from `step` down; false when none. A smaller one makes other bytes: said.
bool settleEncoder(FileOperations& package, ProgressObserver* progress, uint32_t block,
                   uint8_t* step) {
  while (!packerFits(block, *step)) {
    if (*step == LastEncoderStep) return false;
    ++*step;
  }
  if (*step == 0) return true;
  if (progress) progress->clear();
  fprintf(stderr,
          "sfxbuild: %s: memory for a smaller encoder only: a %s dictionary with %s, not %s "
          "with bt4; the bytes differ from a build with more memory\n",
          package.fileName.c_str(), shownSize(packerDictionary(block, *step)).c_str(),
          packerMatchFinder(*step), shownSize(block).c_str());
  fflush(stderr);
  return true;
}

class BlockWriter {
 public:
  BlockWriter(FileOperations& package, uint32_t count, PackMeter& meter)
      : package_(package), meter_(meter), records_(count), offset_(packedBlocksOffset(count)) {}

  // Writes the slot's packed block after the one before.
  void write(const Slot& slot, uint32_t index) {
    if (package_.report.error) return;
    if (!slot.done()) {
      package_.report.setError(msg::NoMemoryToCompress, package_.fileName.c_str());
      return;
    }
    const PackedBlock& p = slot.best();
    BlockRecord& r = records_[index];
    r.offset = offset_;
    r.packedSize = p.size;
    r.unpackedSize = slot.size;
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
  bool failed() const { return package_.report.error; }
  PackMeter& meter() { return meter_; }
  FileOperations& package() { return package_; }

 private:
  FileOperations& package_;
  PackMeter& meter_;
  std::vector<BlockRecord> records_;
  uint64_t offset_;  // from contentsOffset, where the next block goes
};

// The slots, made as blocks come while fewer than the packing's are and the
// memory is there, and the blocks at work in them, written in block order.
// A block whose encoder got no memory beside the others is packed again
// alone, and from then on one block at a time.
class SlotPool {
 public:
  SlotPool(BlockWriter& writer, SlotSize most, Packing packing)
      : writer_(writer), most_(most), packing_(packing) {}

  // The first slot and the encoder beside it; false when not even they fit.
  bool first(ProgressObserver* progress) {
    if (packing_.slots == 0 || !add()) return false;
    uint8_t step = packing_.step;
    if (!settleEncoder(writer_.package(), progress, most_.block, &step)) return false;
    if (step != packing_.step) packing_ = {step, 1, false};
    return true;
  }

  // A slot for the next block: a free one, or the oldest at work once written;
  // null when writing failed.
  Slot* next() {
    if (alone_) finishAll();
    if (writer_.failed()) return nullptr;
    for (auto& slot : slots_) {
      if (!atWork(slot.get())) return slot.get();
    }
    if (slots_.size() < packing_.slots && !alone_) {
      if (add()) return slots_.back().get();
      packing_.slots = slots_.size();
    }
    Slot* slot = finishOldest();
    return writer_.failed() ? nullptr : slot;
  }

  void start(Slot* slot, uint32_t index) {
    startPacking(*slot, packing_.step, packing_.variantsAtOnce && !alone_, index, writer_.meter());
    busy_.emplace_back(slot, index);
  }

  void finishAll() {
    while (!busy_.empty()) finishOldest();
  }

 private:
  bool add() {
    auto slot = std::make_unique<Slot>();
    if (!slot->make(most_)) return false;
    slots_.push_back(std::move(slot));
    return true;
  }

  bool atWork(const Slot* slot) const {
    for (const auto& b : busy_) {
      if (b.first == slot) return true;
    }
    return false;
  }

  Slot* finishOldest() {
    auto [slot, index] = busy_.front();
    busy_.pop_front();
    writer_.meter().waitUntil([slot = slot] { return slot->finished == variants(*slot); });
    slot->join();
    if (!slot->done()) packAlone(*slot);
    writer_.write(*slot, index);
    return slot;
  }

  // Once the others' encoders are given back.
  void packAlone(Slot& slot) {
    for (auto& b : busy_) b.first->join();
    alone_ = true;
    packPlain(slot, packing_.step);
    if (slot.filter != NoFilter) packFiltered(slot, packing_.step);
  }

  BlockWriter& writer_;
  SlotSize most_;
  Packing packing_;
  bool alone_ = false;
  std::vector<std::unique_ptr<Slot>> slots_;
  std::deque<std::pair<Slot*, uint32_t>> busy_;  // in block order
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
  Packing packing = packingFor(plan, platform::workMemory(), threads, platform::processorCount());
  SlotSize most = slotSize(plan);
  // Over once the threads, whose slots go first, are done.
  ProgressSpan span(progress, total, static_cast<uint32_t>(entries.size()));
  PackMeter meter(plan, entries, progress);
  BlockWriter writer(package, count, meter);
  SlotPool slots(writer, most, packing);
  if (count > 0 && !slots.first(progress)) {
    report.setError(msg::NoMemoryToCompress, package.fileName.c_str());
    return !showIfPending(report);
  }
  writer.seek(start);
  writer.writeAll(std::vector<uint8_t>(static_cast<size_t>(packedBlocksOffset(count))));
  SourceStream stream(report, entries);
  for (uint32_t i = 0; i < count && !report.error; ++i) {
    Slot* slot = slots.next();
    if (!slot) break;
    slot->size = plan[i].size;
    slot->filter = plan[i].filter;
    slot->context = plan[i].context;
    if (!readBlock(stream, slot->in.get(), slot->size, meter)) break;
    slots.start(slot, i);
  }
  slots.finishAll();
  if (!report.error) stream.finish();
  writer.writeTable(start);
  sumBack(package, start, writer.size(), sums);
  if (!report.error && fflush(package.file) != 0) {
    report.setError(msg::ErrorWriteInFile, package.fileName.c_str());
  }
  return !showIfPending(report);
}
