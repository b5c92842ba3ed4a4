// The files' bytes of a package in entry order, as the entry writer takes
// them: read as they lie from a stored package; from a compressed one decoded
// on threads of their own, one a block, the caller taking each block's bytes
// chunk by chunk as they are decoded while the blocks ahead decode too.
#pragma once

#include <stdint.h>

#include "common/codec/branch_filters.h"
#include "common/format/package_judgement.h"
#include "common/format/package_source.h"
#include "common/reporter.h"

class PackageContents {
 public:
  /// The most blocks decoding at once, and the most their dictionaries take.
  static constexpr uint32_t MostThreads = 8;
  static constexpr uint32_t MemoryBudget = 512u << 20;

  /// The contents of `package` as the judgement passed them into `layout`,
  /// with its `blocks` when compressed, of which at most `threads` decode at
  /// once: fewer when memory does not allow, down to one on the caller's
  /// thread ("Not enough memory" when not even that).
  PackageContents(Reporter& report, PackageSource& package, const PackageLayout& layout,
                  const BlockRecord* blocks, uint32_t threads);
  ~PackageContents();
  PackageContents(const PackageContents&) = delete;
  PackageContents& operator=(const PackageContents&) = delete;

  /// Makes the first bytes of a file of `size` bytes ready before the file is
  /// made: waits until they are decoded. False, recorded in `report`, when
  /// they cannot be had: "Package damaged " where a block stops decoding, or
  /// does not decode to exactly its size.
  bool ready(uint32_t size);
  /// The next bytes, at least 1 and at most `most` (at most BufferSize; all
  /// of them from a stored package), their count in `*got`, valid until the
  /// next call. Null, recorded in `report`, when they cannot be had ("Error
  /// reading file" with the package's name, unless reading recorded more).
  const uint8_t* next(uint32_t most, uint32_t* got);
  /// How many blocks are decoded or decoding at once: one more than the
  /// threads, the one being taken.
  uint32_t slots() const { return count_; }
  /// Where its failures are recorded, and those of the writing it feeds.
  Reporter& report() const { return report_; }

 private:
  struct Slot;
  static void decodeJob(void* slot);
  void launch(Slot& slot, uint32_t index);

  Reporter& report_;
  PackageSource& package_;
  uint64_t offset_;  // of a stored package's next bytes; the block table's
  const BlockRecord* blocks_;
  uint32_t blockCount_;
  bool compressed_;
  Slot* slots_ = nullptr;
  uint32_t count_ = 0;       // of slots
  Slot* current_ = nullptr;  // the block being taken
  uint32_t index_ = 0;       // of the block after the current one
  const uint8_t* cursor_ = nullptr;
  uint32_t ready_ = 0;  // bytes at cursor_
  uint32_t left_ = 0;   // bytes of the current block not yet taken, those ready among them
  uint8_t* unfiltered_ = nullptr;  // a buffer's bytes of a filtered block, the filter undone
  X86Decoder filter_;
};
