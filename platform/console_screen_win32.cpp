#include <stdio.h>
#include <windows.h>

#include "platform/console_cells.h"
#include "platform/console_screen.h"
#include "platform/wide_text.h"

namespace platform {
namespace {

HANDLE output() { return GetStdHandle(STD_OUTPUT_HANDLE); }

class WindowsScreen : public ConsoleScreen {
 public:
  // Asked once: a file, a pipe or a device is no console for the whole run,
  // and a console call on one costs as much as writing a small file.
  WindowsScreen() {
    DWORD mode = 0;
    console_ = GetConsoleMode(output(), &mode) != 0;
  }

  bool state(CursorState* out) override {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!console_ || !GetConsoleScreenBufferInfo(output(), &info)) return false;
    out->x = info.dwCursorPosition.X;
    out->y = info.dwCursorPosition.Y;
    out->attributes = info.wAttributes;
    out->width = info.dwSize.X;
    return true;
  }
  void setAttribute(uint16_t attributes) override {
    if (console_) SetConsoleTextAttribute(output(), attributes);
  }
  void setCursor(int16_t x, int16_t y) override {
    COORD at = {x, y};
    if (console_) SetConsoleCursorPosition(output(), at);
  }
  void writeCells(uint16_t character, uint32_t count) override {
    WCHAR cells[64];
    if (count > 64) count = 64;
    for (uint32_t i = 0; i < count; ++i) cells[i] = character;
    DWORD written = 0;
    if (console_) WriteConsoleW(output(), cells, count, &written, nullptr);
  }
  void writeText(const char* text) override { write(text, 0, -1); }
  void writeFitted(const char* text, uint32_t keep, uint32_t reserve) override {
    write(text, keep, static_cast<int32_t>(reserve));
  }
  void setCodePage(uint32_t codePage) override { codePage_ = codePage; }

 private:
  // `reserve` below 0: the text as it is.
  void write(const char* text, uint32_t keep, int32_t reserve) {
    char16_t wide[1024];
    if (console_ && widen(text, codePage_, wide, sizeof wide / sizeof wide[0] - 1)) {
      DWORD length = 0;
      while (wide[length]) ++length;
      // A line filled to its last cell moves the cursor on by itself.
      CursorState at;
      if (reserve >= 0 && state(&at))
        length = fitCells(wide, length, keep, at.width - at.x - reserve - 1);
      DWORD written = 0;
      WriteConsoleW(output(), wide, length, &written, nullptr);
      return;
    }
    fputs(text, stdout);
    fflush(stdout);
  }

  bool console_ = false;
  uint32_t codePage_ = 0;
};

WindowsScreen screen;

}  // namespace

ConsoleScreen& systemConsole() { return screen; }

}  // namespace platform
