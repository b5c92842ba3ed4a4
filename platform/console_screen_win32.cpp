#include <stdio.h>
#include <windows.h>

#include "platform/console_screen.h"

namespace platform {
namespace {

class WindowsScreen : public ConsoleScreen {
 public:
  bool state(CursorState* out) override {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info)) return false;
    out->x = info.dwCursorPosition.X;
    out->y = info.dwCursorPosition.Y;
    out->attributes = info.wAttributes;
    return true;
  }
  void setAttribute(uint16_t attributes) override {
    SetConsoleTextAttribute(GetStdHandle(STD_OUTPUT_HANDLE), attributes);
  }
  void setCursor(int16_t x, int16_t y) override {
    COORD at = {x, y};
    SetConsoleCursorPosition(GetStdHandle(STD_OUTPUT_HANDLE), at);
  }
  void writeCell(uint16_t character) override {
    WCHAR cell = character;
    DWORD written = 0;
    WriteConsoleW(GetStdHandle(STD_OUTPUT_HANDLE), &cell, 1, &written, nullptr);
  }
  void writeText(const char* text) override {
    fputs(text, stdout);
    fflush(stdout);
  }
};

WindowsScreen screen;

}  // namespace

ConsoleScreen& systemConsole() { return screen; }

}  // namespace platform
