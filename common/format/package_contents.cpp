#include "common/format/package_contents.h"

#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <new>

#include "common/file_operations.h"
#include "common/format/block_decoder.h"
#include "platform/worker_thread.h"

// One block decoding: its buffer, where the output, which is also the
// dictionary, grows over the packed bytes at its end, how far the output is
// final, and the decoder (last: the fields before it take shorter
// instructions).
struct PackageContents::Slot {
  const BlockRecord* block = nullptr;
  uint8_t* out = nullptr;
  platform::ThreadStart start = {decodeJob, this};
  intptr_t thread = platform::NoThread;
  std::atomic<uint32_t> done{0};  // as BlockDecoder::step() returns it
  BlockDecoder decoder;

  // One chunk more, published to the caller with the bytes before it.
  void decodeChunk() { done.store(decoder.step(), std::memory_order_release); }
};

PackageContents::PackageContents(Reporter& report, PackageSource& package,
                                 const PackageLayout& layout, const BlockRecord* blocks,
                                 uint32_t threads)
    : report_(report),
      package_(package),
      offset_(contentsOffset(layout.header)),
      blocks_(blocks),
      blockCount_(layout.blockCount),
      compressed_(layout.compressed) {
  if (!compressed_ || blockCount_ == 0) return;
  // The dictionaries count; the margins for the packed bytes and the models
  // are small beside them.
  uint32_t fit = MemoryBudget / layout.largestBlock;
  // One slot more than threads: the block being written holds one while the
  // others decode. A single processor decodes on the caller's thread alone.
  uint32_t wanted = threads < MostThreads ? threads : MostThreads;
  wanted += wanted > 1;
  wanted = wanted < fit ? wanted : fit;
  wanted = wanted < blockCount_ ? wanted : blockCount_;
  wanted = wanted ? wanted : 1;
  // The buffer for unfiltered bytes after the slots.
  slots_ = static_cast<Slot*>(malloc(wanted * sizeof(Slot) + BufferSize));
  if (!slots_) outOfMemory();
  unfiltered_ = reinterpret_cast<uint8_t*>(slots_ + wanted);
  // A 32-bit process may lack the address space: fewer slots then.
  do {
    uint8_t* out = static_cast<uint8_t*>(malloc(inPlaceSize(layout.largestBlock)));
    if (!out) break;
    (new (&slots_[count_++]) Slot)->out = out;
  } while (count_ < wanted);
  if (count_ == 0) outOfMemory();
  for (uint32_t i = 0; i < count_; ++i) launch(slots_[i], i);
}

// A worker still decoding finishes its block first (a stop after its chunk
// would cost the stub more code than the wait after a failure is worth).
PackageContents::~PackageContents() {
  for (uint32_t i = 0; i < count_; ++i) {
    Slot& slot = slots_[i];
    if (slot.thread != platform::NoThread) platform::joinThread(slot.thread);
    free(slot.out);
    slot.~Slot();
  }
  free(slots_);
}

void PackageContents::decodeJob(void* context) {
  Slot& slot = *static_cast<Slot*>(context);
  // Failed counts as more than any block's bytes.
  while (slot.done.load(std::memory_order_relaxed) < slot.block->unpackedSize) slot.decodeChunk();
}

// The packed bytes are read here, on the caller's thread; a stored block's
// go straight to the output. Without a thread the caller decodes the block
// as it takes its bytes.
void PackageContents::launch(Slot& slot, uint32_t index) {
  if (slot.thread != platform::NoThread) platform::joinThread(slot.thread);
  const BlockRecord& block = blocks_[index];
  slot.block = &block;
  Fault fault = readPackedBlock(package_, offset_, block, slot.out);
  // Shown once the block's turn comes, unless a failure comes first.
  if (fault == Fault::ContentsUnreadable && !report_.error) {
    report_.setError(stubMessage(fault), package_.name());
  }
  uint32_t done = fault == Fault::None ? slot.decoder.start(block, slot.out) : BlockDecoder::Failed;
  slot.done.store(done, std::memory_order_relaxed);
  slot.thread = count_ > 1 && done < block.unpackedSize ? platform::startThread(&slot.start)
                                                        : platform::NoThread;
}

// Waits until the current block's next bytes are final, a buffer's or the
// rest of the block, or until it fails, and makes those before the failure
// ready; in a filtered block a buffer's of them, the filter undone on a copy,
// as the decoder still reads the filtered bytes as its dictionary.
bool PackageContents::ready(uint32_t size) {
  if (!compressed_ || size == 0 || ready_ != 0) return true;
  if (left_ == 0) {
    // The slot of the block just taken takes the block `count_` ahead of it.
    // The judgement saw that the blocks hold every file's bytes.
    if (current_ && index_ - 1 + count_ < blockCount_) launch(*current_, index_ - 1 + count_);
    current_ = &slots_[index_++ % count_];
    left_ = current_->block->unpackedSize;
    filter_ = X86Decoder();  // each block starts its filter afresh
  }
  Slot& slot = *current_;
  const BlockRecord& block = *slot.block;
  uint32_t at = block.unpackedSize - left_;
  uint32_t want = at + (left_ < BufferSize ? left_ : BufferSize);
  uint32_t done;
  while ((done = slot.done.load(std::memory_order_acquire)) < want) {
    if (slot.thread == platform::NoThread) {
      slot.decodeChunk();
    } else {
      platform::pauseForThread(slot.thread);
    }
  }
  const uint8_t* bytes = slot.out + at;
  uint32_t n = (done & ~BlockDecoder::Failed) - at;
  if (BlockMethods[block.method].filter != NoFilter) {
    n = n < BufferSize ? n : BufferSize;
    memcpy(unfiltered_, bytes, n);
    bytes = unfiltered_;
    uint32_t final = static_cast<uint32_t>(filter_.decode(unfiltered_, n));
    // The block's last bytes, too short for an operand, stay as they are;
    // short of its end (or at a failure's place) they wait for more.
    if (at + n != block.unpackedSize || done != block.unpackedSize) n = final;
  }
  if (n == 0) {
    if (!report_.error) report_.setError(stubMessage(Fault::BlockUndecodable), package_.name());
    return false;
  }
  cursor_ = bytes;
  ready_ = n;
  return true;
}

const uint8_t* PackageContents::next(uint32_t most, uint32_t* got) {
  const uint8_t* bytes;
  if (!compressed_) {
    bytes = package_.bytesAt(offset_, most);
    offset_ += most;
  } else {
    if (!ready(1)) return nullptr;
    bytes = cursor_;
    most = most < ready_ ? most : ready_;
    cursor_ += most;
    ready_ -= most;
    left_ -= most;
  }
  if (!bytes && !report_.error)
    report_.setError(stubMessage(Fault::ContentsUnreadable), package_.name());
  *got = most;
  return bytes;
}
