// The screen of a quiet run ("/S"): it shows nothing, and is no console.
#pragma once

#include "platform/console_screen.h"

class QuietScreen : public platform::ConsoleScreen {
 public:
  bool state(platform::CursorState*) override { return false; }
  void setAttribute(uint16_t) override {}
  void setCursor(int16_t, int16_t) override {}
  void writeCells(uint16_t, uint32_t) override {}
  void writeText(const char*) override {}
  void writeFitted(const char*, uint32_t, uint32_t) override {}
  void setCodePage(uint32_t) override {}
};
