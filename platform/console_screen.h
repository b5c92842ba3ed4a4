// The console surface the extractor draws its progress on. A test hands in a
// recording surface; systemConsole() is the real one. Operations the console
// cannot do (standard output redirected) fail and have no effect.
#pragma once

#include <stdint.h>

namespace platform {

struct CursorState {
  int16_t x;
  int16_t y;
  uint16_t attributes;  // console text attribute; foreground bits blue 1, green 2, red 4
  int16_t width;        // cells of a line
};

class ConsoleScreen {
 public:
  /// Cursor position and text attribute; false when standard output is no console.
  virtual bool state(CursorState* out) = 0;
  virtual void setAttribute(uint16_t attributes) = 0;
  virtual void setCursor(int16_t x, int16_t y) = 0;
  /// Writes `count` (at most 64) copies of one UTF-16 character straight to the console.
  virtual void writeCells(uint16_t character, uint32_t count) = 0;
  /// Writes text to the standard output stream and flushes it. A console gets
  /// it as UTF-16, read in the code page set last, so names show right whatever
  /// the console's own code page; redirected output gets the bytes.
  virtual void writeText(const char* text) = 0;
  /// As writeText, but a console line that cannot hold the text and `reserve`
  /// cells after it, short of its last cell, gets the text shortened in the
  /// middle of what follows its first `keep` characters. Redirected output
  /// gets the bytes as they are.
  virtual void writeFitted(const char* text, uint32_t keep, uint32_t reserve) = 0;
  /// The code page of later text; 0, the start, is the ANSI code page.
  virtual void setCodePage(uint32_t codePage) = 0;

 protected:
  /// Not virtual: nothing is deleted through this class, and the stub would
  /// pay for a deleting destructor and its entries in the table.
  ~ConsoleScreen() = default;
};

/// The process's own console, opened by this call: the run asks once.
ConsoleScreen& systemConsole();

/// Writes out what the process's own console still holds back, before
/// another program writes to the same console or file.
void flushSystemConsole();

/// Makes the process's own console show nothing from now on, as if it were
/// none that takes no text either: a quiet run's.
void quietenSystemConsole();

}  // namespace platform
