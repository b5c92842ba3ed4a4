#include "stub/progress_display.h"

#include "common/messages.h"
#include "common/text.h"
#include "stub/settings_reader.h"

namespace {

constexpr uint16_t FullBlock = 0x2588;
constexpr uint32_t BarCells = 50;
// Cursor and the console's whole attribute (background and intensity too) at
// the start of a call, put back after drawing; zeros when standard output is
// no console (every console call then fails anyway).
platform::CursorState remembered(platform::ConsoleScreen& screen) {
  platform::CursorState state = {};
  if (!screen.state(&state)) state = {};
  return state;
}

// Digits of `percent` (at most 3) and "%".
void formatPercent(uint32_t percent, char (&text)[8]) {
  char digits[4];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + percent % 10);
    percent /= 10;
  } while (percent && n < 3);
  int at = 0;
  while (n > 0) text[at++] = digits[--n];
  text[at++] = '%';
  text[at] = '\0';
}

}  // namespace

uint32_t percentOf(uint32_t done, uint32_t total) {
  // Each step rounded to double: the x87 unit of a 32-bit build would otherwise
  // keep extra bits and show 57 for 57 bytes of 100.
  volatile double share = static_cast<double>(done) / static_cast<double>(total);
  volatile double percent = share * 100.0;
  return static_cast<uint32_t>(percent);
}

void ProgressDisplay::showPercent(uint32_t total, uint32_t done, uint16_t attribute) {
  if (total == 0 || done > total) return;
  platform::CursorState start = remembered(screen_);
  char text[8];
  formatPercent(percentOf(done, total), text);
  screen_.setAttribute(attribute ? attribute : start.attributes);
  screen_.writeText(text);
  screen_.setAttribute(start.attributes);
  if (percentOf(done, total) < 100) {
    screen_.setCursor(start.x, start.y);
  } else {
    screen_.writeText(" ");
  }
}

void ProgressDisplay::showBar(uint32_t total, uint32_t done, uint16_t attribute) {
  if (total == 0) return;
  if (barPending_) {
    if (done > total) return;
    // Asked once a run: only the displays change the attribute, and put it back.
    attributes_ = remembered(screen_).attributes;
    screen_.writeText("\n");
    platform::CursorState bar = remembered(screen_);
    screen_.writeCells(FullBlock, BarCells);
    screen_.setCursor(bar.x, bar.y);
    barPending_ = false;
  }
  // More than the whole file paints no more than the whole bar; the cells
  // due go in one write.
  uint32_t percent = done < total ? percentOf(done, total) : 100;
  uint32_t cells = percent >= painted_ + 2 ? (percent - painted_) / 2 : 0;
  if (cells > 0) {
    screen_.setAttribute(attribute ? attribute : attributes_);
    screen_.writeCells(FullBlock, cells);
    screen_.setAttribute(attributes_);
    painted_ += 2 * cells;
  }
  if (percent >= 100) {
    painted_ = 0;
    screen_.writeText("\n");
  }
}

void ProgressDisplay::showInstall(const char* path, ProgressCallback show) {
  // What may follow the path on its line: the bar (the first one has a line
  // of its own), else the percentage and "successfully.".
  uint32_t after = sizeof "100% " - 1 + sizeof msg::Successfully - 2;
  if (show == &ProgressDisplay::showBar) after = barPending_ ? 0 : BarCells;
  Text line(msg::Install);
  line.append(path);
  line.append(' ');
  screen_.writeFitted(line.c_str(), sizeof msg::Install - 1, after);
}

ProgressCallback selectDisplay(const char* mode) {
  if (!mode) return nullptr;
  if (sameValue(mode, ProgressPercent)) return &ProgressDisplay::showPercent;
  if (sameValue(mode, ProgressBar)) return &ProgressDisplay::showBar;
  return nullptr;
}
