// The stub's whole run for fuzz targets: no screen, no free-space limit.
#pragma once

#include <stdint.h>

#include <string>

#include "platform/console_screen.h"
#include "stub/stub_run.h"

namespace fuzz_support {

/// Extracts the package at `path` as the stub does, into the working folder;
/// returns the stub's exit code (0 when every file was written). `message`,
/// when given, receives the run's last message.
inline int extractQuietly(const char* path, std::string* message = nullptr) {
  class SilentScreen : public platform::ConsoleScreen {
   public:
    bool state(platform::CursorState*) override { return false; }
    void setAttribute(uint16_t) override {}
    void setCursor(int16_t, int16_t) override {}
    void writeCells(uint16_t, uint32_t) override {}
    void writeText(const char*) override {}
    void writeFitted(const char*, uint32_t, uint32_t) override {}
    void setCodePage(uint32_t) override {}
  } screen;
  Reporter report;
  int code = runStub(report, path, screen, [](const char16_t*, platform::Volume* volume) {
    volume->identity[0] = u'\0';
    volume->free = UINT64_MAX;
    return true;
  });
  if (message) *message = report.message.c_str();
  return code;
}

}  // namespace fuzz_support
