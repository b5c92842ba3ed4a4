#include "common/format/package_contents.h"

#include <stdlib.h>
#include <string.h>

#include <new>

#include "common/file_operations.h"
#include "common/format/block_decoder.h"
#include "platform/worker_thread.h"

// One block decoding: its buffer, where the output, which is also the
// dictionary, grows over the packed bytes at its end, and the decoder's model
// (last: the fields before it take shorter instructions).
struct PackageContents::Slot {
  const BlockRecord* block = nullptr;
  uint8_t* out = nullptr;
  platform::ThreadStart start = {decodeJob, this};
  intptr_t thread = platform::NoThread;
  bool decoded = false;
  Lzma2Decoder decoder;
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
  slots_ = static_cast<Slot*>(malloc(wanted * sizeof(Slot)));
  if (!slots_) outOfMemory();
  // A 32-bit process may lack the address space: fewer slots then.
  do {
    uint8_t* out = static_cast<uint8_t*>(malloc(inPlaceSize(layout.largestBlock)));
    if (!out) break;
    (new (&slots_[count_++]) Slot)->out = out;
  } while (count_ < wanted);
  if (count_ == 0) outOfMemory();
  for (uint32_t i = 0; i < count_; ++i) launch(slots_[i], i);
}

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
  slot.decoded = decodeBlock(*slot.block, slot.out, slot.decoder);
}

// The packed bytes are read here, on the caller's thread; a stored block's
// go straight to the output.
void PackageContents::launch(Slot& slot, uint32_t index) {
  const BlockRecord& block = blocks_[index];
  slot.block = &block;
  slot.decoded = false;
  Fault fault = readPackedBlock(package_, offset_, block, slot.out);
  // Shown once the block's turn comes, unless a failure comes first.
  if (fault == Fault::ContentsUnreadable && !report_.error) {
    report_.setError(stubMessage(fault), package_.name());
  }
  if (fault != Fault::None) return;
  if (count_ == 1 || block.method == BlockStored ||
      (slot.thread = platform::startThread(&slot.start)) == platform::NoThread) {
    decodeJob(&slot);
  }
}

// The slot of the block just written takes the block `count_` ahead of it.
bool PackageContents::fetch() {
  if (index_ > 0 && index_ - 1 + count_ < blockCount_) {
    launch(slots_[(index_ - 1) % count_], index_ - 1 + count_);
  }
  Slot& slot = slots_[index_ % count_];
  if (slot.thread != platform::NoThread) {
    platform::joinThread(slot.thread);
    slot.thread = platform::NoThread;
  }
  if (index_ >= blockCount_ || !slot.decoded) {
    if (!report_.error) report_.setError(stubMessage(Fault::BlockUndecodable), package_.name());
    return false;
  }
  ++index_;
  cursor_ = slot.out;
  left_ = slot.block->unpackedSize;
  return true;
}

bool PackageContents::ready(uint32_t size) {
  return !compressed_ || size == 0 || left_ != 0 || fetch();
}

const uint8_t* PackageContents::next(uint32_t most, uint32_t* got) {
  const uint8_t* bytes;
  if (!compressed_) {
    bytes = package_.bytesAt(offset_, most);
    offset_ += most;
  } else {
    if (left_ == 0 && !fetch()) return nullptr;
    bytes = cursor_;
    most = most < left_ ? most : left_;
    cursor_ += most;
    left_ -= most;
  }
  if (!bytes && !report_.error)
    report_.setError(stubMessage(Fault::ContentsUnreadable), package_.name());
  *got = most;
  return bytes;
}
