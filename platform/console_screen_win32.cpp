#include <stdio.h>
#include <windows.h>

#include "platform/console_screen.h"
#include "platform/wide_text.h"

namespace platform {
namespace {

HANDLE output() { return GetStdHandle(STD_OUTPUT_HANDLE); }

class WindowsScreen : public ConsoleScreen {
 public:
  bool state(CursorState* out) override {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(output(), &info)) return false;
    out->x = info.dwCursorPosition.X;
    out->y = info.dwCursorPosition.Y;
    out->attributes = info.wAttributes;
    return true;
  }
  void setAttribute(uint16_t attributes) override { SetConsoleTextAttribute(output(), attributes); }
  void setCursor(int16_t x, int16_t y) override {
    COORD at = {x, y};
    SetConsoleCursorPosition(output(), at);
  }
  void writeCell(uint16_t character) override {
    WCHAR cell = character;
    DWORD written = 0;
    WriteConsoleW(output(), &cell, 1, &written, nullptr);
  }
  void writeText(const char* text) override {
    char16_t wide[1024];
    if (isConsole() && widen(text, codePage_, wide, sizeof wide / sizeof wide[0])) {
      DWORD length = 0;
      while (wide[length]) ++length;
      DWORD written = 0;
      WriteConsoleW(output(), wide, length, &written, nullptr);
      return;
    }
    fputs(text, stdout);
    fflush(stdout);
  }
  void setCodePage(uint32_t codePage) override { codePage_ = codePage; }

 private:
  // Asked once: whether standard output is a console does not change in a run.
  bool isConsole() {
    if (console_ < 0) {
      DWORD mode = 0;
      console_ = GetConsoleMode(output(), &mode) ? 1 : 0;
    }
    return console_ == 1;
  }

  int console_ = -1;
  uint32_t codePage_ = 0;
};

WindowsScreen screen;

}  // namespace

ConsoleScreen& systemConsole() { return screen; }

}  // namespace platform
