// One line of progress on standard error for long work, redrawn in place and
// removed at the end: "DONE of TOTAL, N of M files, RATE/s", with
// ", packed P" once packed bytes are told. Nothing shows in the first second
// from the line's making, so short work shows none; the line is redrawn at
// most four times a second.
#pragma once

#include <stdint.h>
#include <stdio.h>

#include <string>

#include "builder/package/progress_observer.h"

class ProgressLine : public ProgressObserver {
 public:
  using Clock = uint64_t (*)();  // milliseconds from any start

  /// Draws on `out`, by `clock` (the steady clock by default); the second
  /// without a line starts now.
  explicit ProgressLine(FILE* out, Clock clock = nullptr);

  void start(uint64_t bytes, uint32_t files) override;
  void moved(uint64_t n) override;
  void fileDone() override;
  void packed(uint64_t n) override;
  void advanced(uint64_t bytes, uint32_t files, uint64_t packedBytes) override;
  /// Removes the line; the next bytes moved bring it back at once.
  void clear() override;
  void finish() override { clear(); }

  /// "1.5 MiB": bytes in the largest binary unit below them, one decimal.
  static std::string size(uint64_t bytes);

 private:
  void maybeDraw();

  FILE* out_;
  Clock clock_;
  uint64_t started_ = 0;
  uint64_t nextDraw_ = 0;  // the clock's time of the next redraw
  uint64_t total_ = 0;
  uint64_t done_ = 0;
  uint64_t packed_ = 0;
  uint32_t files_ = 0;
  uint32_t filesDone_ = 0;
  size_t shown_ = 0;      // characters on the terminal's line now
  bool cleared_ = false;  // the line was shown and stepped aside
};

/// True when standard error goes to a terminal, where a progress line belongs.
bool progressWanted();
