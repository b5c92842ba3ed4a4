/*
 * Adds up bytes and files as work reports them and redraws one terminal line whenever the clock
 * has reached nextDraw_. Each report changes its counters and then calls maybeDraw, the one place
 * that draws and sets the next time. start comes before the reports, since it zeroes the counters
 * and sets the moment the rate is measured from; it leaves nextDraw_ alone.
 */
#include "builder/console/progress_line.h"

#include <inttypes.h>

#include <chrono>

#include "platform/error_terminal.h"

namespace {

constexpr uint64_t FirstDraw = 1000;  // ms: shorter work shows nothing
constexpr uint64_t Redraw = 250;      // ms between two drawings

uint64_t steadyMilliseconds() {
  using namespace std::chrono;
  return static_cast<uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

ProgressLine::ProgressLine(FILE* out, Clock clock)
    : out_(out), clock_(clock ? clock : steadyMilliseconds), nextDraw_(clock_() + FirstDraw) {}

void ProgressLine::start(uint64_t bytes, uint32_t files) {
  started_ = clock_();
  total_ = bytes;
  files_ = files;
  done_ = packed_ = 0;
  filesDone_ = 0;
}

void ProgressLine::moved(uint64_t n) {
  done_ += n;
  // A time of 0 has passed on any clock, so the draw below happens at once. fileDone and packed
  // don't do this: after a clear they wait for their time.
  if (cleared_) nextDraw_ = 0;
  maybeDraw();
}

void ProgressLine::fileDone() {
  ++filesDone_;
  maybeDraw();
}

void ProgressLine::packed(uint64_t n) {
  packed_ += n;
  maybeDraw();
}

void ProgressLine::advanced(uint64_t bytes, uint32_t files, uint64_t packedBytes) {
  done_ += bytes;
  filesDone_ += files;
  packed_ += packedBytes;
  if (cleared_ && bytes > 0) nextDraw_ = 0;
  maybeDraw();
}

void ProgressLine::clear() {
  // With nothing drawn, cleared_ stays false too, so a clear in the first second can't make the
  // next bytes draw early.
  if (shown_ == 0) return;
  fprintf(out_, "\r%*s\r", static_cast<int>(shown_), "");
  fflush(out_);
  shown_ = 0;
  // Back with the next bytes: a line cleared for each file's path would
  // otherwise be gone nearly all the time.
  cleared_ = true;
}

std::string ProgressLine::size(uint64_t bytes) {
  static const char* const units[] = {"KiB", "MiB", "GiB", "TiB"};
  if (bytes < 1024) return std::to_string(bytes) + " B";
  double value = static_cast<double>(bytes) / 1024;
  size_t unit = 0;
  while (value >= 1024 && unit + 1 < sizeof units / sizeof units[0]) {
    value /= 1024;
    ++unit;
  }
  char text[32];
  snprintf(text, sizeof text, "%.1f %s", value, units[unit]);
  return text;
}

void ProgressLine::maybeDraw() {
  uint64_t now = clock_();
  if (now < nextDraw_) return;
  nextDraw_ = now + Redraw;
  cleared_ = false;
  // At least 1 ms, as the rate divides by it.
  uint64_t elapsed = now > started_ ? now - started_ : 1;
  std::string line = size(done_) + " of " + size(total_) + ", " + std::to_string(filesDone_) +
                     " of " + std::to_string(files_) + (files_ == 1 ? " file, " : " files, ") +
                     size(done_ * 1000 / elapsed) + "/s";
  if (packed_ > 0) line += ", packed " + size(packed_);
  // A shorter line than the last leaves no characters of it behind.
  int pad = shown_ > line.size() ? static_cast<int>(shown_ - line.size()) : 0;
  fprintf(out_, "\r%s%*s", line.c_str(), pad, "");
  fflush(out_);
  // The padding counts as shown, so clear blanks it as well.
  shown_ = line.size() + static_cast<size_t>(pad);
}

bool progressWanted() { return platform::errorIsTerminal(); }
