// Per-file progress on the console: a percentage rewritten in place, or a bar
// of 50 cells painted in the chosen colour.
#pragma once

#include <stdint.h>

#include "platform/console_screen.h"

/// Percent of `done` in `total`, computed in double and cut toward zero.
uint32_t percentOf(uint32_t done, uint32_t total);

class ProgressDisplay;

/// One of the two displays, called after every piece of a file written.
using ProgressCallback = void (ProgressDisplay::*)(uint32_t total, uint32_t done,
                                                   uint16_t attribute);

class ProgressDisplay {
 public:
  explicit ProgressDisplay(platform::ConsoleScreen& screen) : screen_(screen) {}

  /// Prints the percentage in `attribute` (the console's colour when 0) and
  /// moves back over it, or at 100 leaves it followed by a blank.
  void showPercent(uint32_t total, uint32_t done, uint16_t attribute);
  /// Draws the empty bar once per run, then paints a cell per 2 percent in
  /// `attribute` (the console's colour when 0); ends the line at 100.
  void showBar(uint32_t total, uint32_t done, uint16_t attribute);

  /// "install PATH " before a file shown by `show` (null: no display); on a
  /// console the path gives way in its middle where the line cannot hold it
  /// and what follows it.
  void showInstall(const char* path, ProgressCallback show);

  platform::ConsoleScreen& screen() { return screen_; }

 private:
  platform::ConsoleScreen& screen_;
  bool barPending_ = true;
  uint16_t attributes_ = 0;  // the console's own, for the bar
  uint32_t painted_ = 0;     // percent covered by painted cells; always even
};

/// showPercent for "percent", showBar for "bar" (exact), null for anything
/// else or no value (a value field, see sameValue).
ProgressCallback selectDisplay(const char* mode);
