#include <stdio.h>

#include "platform/console_screen.h"

namespace platform {
namespace {

// A terminal offers no cursor query we could rely on here, so the surface
// behaves like a redirected Windows console: only the text reaches the output.
class StreamScreen : public ConsoleScreen {
 public:
  bool state(CursorState*) override { return false; }
  void setAttribute(uint16_t) override {}
  void setCursor(int16_t, int16_t) override {}
  void writeCells(uint16_t, uint32_t) override {}
  void writeText(const char* text) override {
    if (quiet) return;
    fputs(text, stdout);
    fflush(stdout);
  }
  void writeFitted(const char* text, uint32_t, uint32_t) override { writeText(text); }
  void setCodePage(uint32_t) override {}

  bool quiet = false;
};

StreamScreen screen;

}  // namespace

ConsoleScreen& systemConsole() { return screen; }

void flushSystemConsole() { fflush(stdout); }

void quietenSystemConsole() { screen.quiet = true; }

}  // namespace platform
