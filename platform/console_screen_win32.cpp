#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#include "platform/console_cells.h"
#include "platform/console_screen.h"
#include "platform/wide_text.h"

namespace platform {
namespace {

// A text and the line ends held before it ("successfully.\n" and the like).
constexpr DWORD TextRoom = 1024, HeldRoom = 64;

// The line ends held back, beside the one screen rather than in it, so that
// their zeros take no room in the file.
char16_t heldText[HeldRoom];

class WindowsScreen : public ConsoleScreen {
 public:
  // Asked once: a file, a pipe or a device is no console for the whole run,
  // and a console call on one costs as much as writing a small file. A file
  // or a device takes the text in blocks, written at the latest on exit; a
  // pipe's reader, and a console beside its own calls, take each text at once.
  // Opened when the run asks for it rather than constructed: an object the
  // compiler lays out needs no code at start, nor relocations for it.
  constexpr WindowsScreen() = default;
  void open() {
    output_ = GetStdHandle(STD_OUTPUT_HANDLE);
    // Only a console's screen answers, as GetConsoleMode would tell: the call
    // the cursor needs anyway, one import fewer.
    CONSOLE_SCREEN_BUFFER_INFO info;
    console_ = GetConsoleScreenBufferInfo(output_, &info) != 0;
    flushEach_ = console_ || GetFileType(output_) == FILE_TYPE_PIPE;
    if (!flushEach_) setvbuf(stdout, nullptr, _IOFBF, 4096);
  }
  bool state(CursorState* out) override {
    flush();
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!console_ || !GetConsoleScreenBufferInfo(output_, &info)) return false;
    out->x = info.dwCursorPosition.X;
    out->y = info.dwCursorPosition.Y;
    out->attributes = info.wAttributes;
    out->width = width_ = info.dwSize.X;
    return true;
  }
  void setAttribute(uint16_t attributes) override {
    flush();
    if (console_) SetConsoleTextAttribute(output_, attributes);
  }
  void setCursor(int16_t x, int16_t y) override {
    flush();
    COORD at = {x, y};
    if (console_) SetConsoleCursorPosition(output_, at);
    lineStart_ = false;
  }
  void writeCells(uint16_t character, uint32_t count) override {
    flush();
    WCHAR cells[64];
    if (count > 64) count = 64;
    for (uint32_t i = 0; i < count; ++i) cells[i] = character;
    DWORD written = 0;
    if (console_) WriteConsoleW(output_, cells, count, &written, nullptr);
    lineStart_ = false;
  }
  void writeText(const char* text) override { write(text, 0, -1); }
  void writeFitted(const char* text, uint32_t keep, uint32_t reserve) override {
    write(text, keep, static_cast<int32_t>(reserve));
  }
  void setCodePage(uint32_t codePage) override { codePage_ = codePage; }
  // The line ends still held, written as the process's objects end.
  void flush() {
    DWORD written = 0;
    if (held_ > 0) WriteConsoleW(output_, heldText, held_, &written, nullptr);
    held_ = 0;
  }
  void quieten() {
    console_ = false;
    quiet_ = true;
  }

 private:
  // `reserve` below 0: the text as it is. A text that ends its line waits
  // for what comes next, so that the lines of a file go in one call.
  void write(const char* text, uint32_t keep, int32_t reserve) {
    if (quiet_) return;
    // After a line's end the text starts at the first cell: nothing to ask.
    CursorState at = {0, 0, 0, width_};
    bool fit = reserve >= 0 && (lineStart_ || state(&at)) && at.width > 0;
    char16_t line[HeldRoom + TextRoom];
    char16_t* wide = line + held_;
    if (!console_ || !widen(text, codePage_, wide, TextRoom - 1)) {
      flush();
      fputs(text, stdout);
      if (flushEach_) fflush(stdout);
      return;
    }
    DWORD length = 0;
    while (wide[length]) ++length;
    // A line filled to its last cell moves the cursor on by itself.
    if (fit) length = fitCells(wide, length, keep, at.width - at.x - reserve - 1);
    if (length > 0) lineStart_ = wide[length - 1] == u'\n';
    for (DWORD i = 0; i < held_; ++i) line[i] = heldText[i];
    length += held_;
    held_ = 0;
    if (lineStart_ && length <= HeldRoom) {
      for (; held_ < length; ++held_) heldText[held_] = line[held_];
      return;
    }
    DWORD written = 0;
    WriteConsoleW(output_, line, length, &written, nullptr);
  }

  HANDLE output_ = nullptr;
  bool console_ = false;
  bool quiet_ = false;
  bool flushEach_ = true;
  bool lineStart_ = false;  // the text so far ends a line: the cursor is at its first cell
  int16_t width_ = 0;
  uint32_t codePage_ = 0;
  DWORD held_ = 0;
};

// Left as it is at the end: a destructor would cost a constructor of the
// process-wide objects to register it, and a relocation for that.
WindowsScreen screen;

void flushScreen() { screen.flush(); }

}  // namespace

ConsoleScreen& systemConsole() {
  screen.open();
  atexit(flushScreen);
  return screen;
}

void flushSystemConsole() {
  screen.flush();
  fflush(stdout);
}

void quietenSystemConsole() { screen.quieten(); }

}  // namespace platform
