// Test-only: a console surface that keeps what a person would see, a grid of
// cells with their colours, plus the plain text written to the output stream.
#pragma once

#include <stdint.h>

#include <map>
#include <string>
#include <utility>

#include "platform/console_screen.h"

namespace testing_support {

class RecordingScreen : public platform::ConsoleScreen {
 public:
  struct Cell {
    uint16_t character;
    uint16_t attributes;
  };

  explicit RecordingScreen(uint16_t attributes = 0x07) : attributes_(attributes) {}

  bool state(platform::CursorState* out) override {
    *out = {x_, y_, attributes_};
    return console;
  }
  void setAttribute(uint16_t attributes) override {
    if (console) attributes_ = attributes;
  }
  void setCursor(int16_t x, int16_t y) override {
    if (!console) return;
    x_ = x;
    y_ = y;
  }
  void writeCell(uint16_t character) override {
    if (console) put(character);
  }
  void writeText(const char* text) override {
    stream += text;
    for (; console && *text; ++text) {
      if (*text == '\n') {
        x_ = 0;
        ++y_;
      } else {
        put(static_cast<unsigned char>(*text));
      }
    }
  }

  void setCodePage(uint32_t page) override { codePage = page; }

  /// The characters of row `y` as text; U+2588 shows as "#".
  std::string row(int16_t y) const {
    std::string out;
    for (const auto& [at, cell] : cells) {
      if (at.first != y) continue;
      out.resize(static_cast<size_t>(at.second), ' ');
      out += cell.character == 0x2588 ? '#' : static_cast<char>(cell.character);
    }
    return out;
  }
  /// How many cells of row `y` hold a block in `attributes`.
  int blocks(int16_t y, uint16_t attributes) const {
    int n = 0;
    for (const auto& [at, cell] : cells) {
      n += at.first == y && cell.character == 0x2588 && cell.attributes == attributes;
    }
    return n;
  }
  uint16_t attributes() const { return attributes_; }
  int16_t x() const { return x_; }
  int16_t y() const { return y_; }

  bool console = true;                                // false: behaves like redirected output
  std::string stream;                                 // everything written to the output stream
  uint32_t codePage = 0;                              // as set last
  std::map<std::pair<int16_t, int16_t>, Cell> cells;  // (y, x) to cell

 private:
  void put(uint16_t character) {
    cells[{y_, x_}] = {character, attributes_};
    ++x_;
  }

  int16_t x_ = 0;
  int16_t y_ = 0;
  uint16_t attributes_;
};

}  // namespace testing_support
