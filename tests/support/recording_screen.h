// Test-only: a console surface that keeps what a person would see, a grid of
// cells with their colours, plus the plain text written to the output stream.
#pragma once

#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "base/utf8.h"
#include "platform/console_cells.h"
#include "platform/console_screen.h"
#include "platform/wide_text.h"

namespace testing_support {

class RecordingScreen : public platform::ConsoleScreen {
 public:
  struct Cell {
    uint16_t character;
    uint16_t attributes;
  };

  explicit RecordingScreen(uint16_t attributes = 0x07) : attributes_(attributes) {}

  bool state(platform::CursorState* out) override {
    *out = {x_, y_, attributes_, width};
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
  void writeCells(uint16_t character, uint32_t count) override {
    for (uint32_t i = 0; console && i < count; ++i) put(character);
  }
  void writeText(const char* text) override { write(text, 0, -1); }
  /// As the Windows console: fitted to `width` cells, wide characters taking two.
  void writeFitted(const char* text, uint32_t keep, uint32_t reserve) override {
    write(text, keep, static_cast<int32_t>(reserve));
  }

  void setCodePage(uint32_t page) override { codePage = page; }

  /// The characters of row `y` in UTF-8; U+2588 shows as "#", the second
  /// cell of a wide character as nothing.
  std::string row(int16_t y) const {
    std::u16string out;
    size_t end = 0;
    for (const auto& [at, cell] : cells) {
      if (at.first != y) continue;
      out.append(static_cast<size_t>(at.second) - std::min(end, size_t(at.second)), u' ');
      out += cell.character == 0x2588 ? u'#' : static_cast<char16_t>(cell.character);
      end = static_cast<size_t>(at.second) + platform::cellsOf(cell.character);
    }
    return encodeUtf8(out);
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
  int16_t width = 80;                                 // cells of a line
  std::string stream;                                 // everything written to the output stream
  uint32_t codePage = 0;                              // as set last
  std::map<std::pair<int16_t, int16_t>, Cell> cells;  // (y, x) to cell

 private:
  void put(uint16_t character) {
    cells[{y_, x_}] = {character, attributes_};
    x_ = static_cast<int16_t>(x_ + platform::cellsOf(character));
  }
  // The text in the code page set last; bytes that do not decode show as they are.
  void write(const char* text, uint32_t keep, int32_t reserve) {
    stream += text;
    if (!console) return;
    std::u16string wide(strlen(text) + 2, u'\0');
    if (!platform::widen(text, codePage, &wide[0], wide.size() - 1)) {
      wide.assign(text, text + strlen(text));
      for (char16_t& c : wide) c = static_cast<unsigned char>(c);
    }
    uint32_t length = static_cast<uint32_t>(std::char_traits<char16_t>::length(wide.c_str()));
    wide.resize(length + 1);
    if (reserve >= 0) length = platform::fitCells(&wide[0], length, keep, width - x_ - reserve - 1);
    for (uint32_t i = 0; i < length; ++i) {
      if (wide[i] == u'\n') {
        x_ = 0;
        ++y_;
      } else {
        put(wide[i]);
      }
    }
  }

  int16_t x_ = 0;
  int16_t y_ = 0;
  uint16_t attributes_;
};

}  // namespace testing_support
