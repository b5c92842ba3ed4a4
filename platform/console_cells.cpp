#include "platform/console_cells.h"

#include <string.h>

namespace platform {
namespace {

// East Asian wide and fullwidth ranges of the BMP, merged over the few narrow
// characters between them: one counted too wide shortens a line a little more.
constexpr char16_t Wide[][2] = {
    {0x1100, 0x115F}, {0x2E80, 0xA4CF}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF},
    {0xFE10, 0xFE6F}, {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6},
};

bool highSurrogate(char16_t c) { return c >= 0xD800 && c < 0xDC00; }
bool lowSurrogate(char16_t c) { return c >= 0xDC00 && c < 0xE000; }

}  // namespace

uint32_t cellsOf(char16_t c) {
  for (const auto& range : Wide) {
    if (c >= range[0] && c <= range[1]) return 2;
  }
  return 1;
}

uint32_t fitCells(char16_t* text, uint32_t length, uint32_t keep, int32_t room) {
  int32_t cells = 0;
  for (uint32_t i = 0; i < length; ++i) cells += static_cast<int32_t>(cellsOf(text[i]));
  // The cut [from, to) grows from the middle of what may go, a character on
  // either side in turn; with no room left the text stays as it is.
  if (keep > length) keep = length;
  uint32_t from = (keep + length) / 2, to = from;
  while (cells > room) {
    if (from <= keep && to == length) return length;
    bool before = to == length || (from > keep && ((to - from) & 1));
    cells -= static_cast<int32_t>(cellsOf(before ? text[--from] : text[to++]));
    if (to - from == 1) cells += 3;  // the dots
  }
  if (to == from) return length;
  // Never half a character.
  if (from > keep && highSurrogate(text[from - 1])) --from;
  if (to < length && lowSurrogate(text[to])) ++to;
  memmove(text + from + 3, text + to, (length - to) * sizeof *text);
  text[from] = text[from + 1] = text[from + 2] = u'.';
  return from + 3 + (length - to);
}

}  // namespace platform
