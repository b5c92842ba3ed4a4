// The cells a text takes on a console, where East Asian wide and fullwidth
// characters take two, and the shortening of a text to a number of cells.
#pragma once

#include <stdint.h>

namespace platform {

/// 2 for an East Asian wide or fullwidth character, else 1; each half of a
/// surrogate pair counts 1, as most characters past the BMP show wide.
uint32_t cellsOf(char16_t c);

/// Shortens the `length` units of `text` to at most `room` cells, the middle
/// of what follows its first `keep` units giving way to "...", and returns
/// the new length. A text that fits stays as it is, and so does one whose
/// first `keep` units leave no room to shorten it. Two wide characters give
/// way to three dots: `text` has room for one unit more.
uint32_t fitCells(char16_t* text, uint32_t length, uint32_t keep, int32_t room);

}  // namespace platform
