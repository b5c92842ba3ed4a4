// One step of strict UTF-8, free of the C++ library so the stub can decode
// names with the very routine the builder checks them with.
#pragma once

#include <stddef.h>
#include <stdint.h>

/// The code point that starts `text` (`left` bytes) in `*code`; returns the
/// bytes it takes, or 0 for anything that is not strict UTF-8: overlong forms,
/// surrogates, code points past U+10FFFF, cut sequences.
size_t utf8Step(const char* text, size_t left, uint32_t* code);

/// Appends `code` as UTF-16 at `out[*at]`, within `room` units; false when it
/// does not fit.
bool putUtf16(uint32_t code, char16_t* out, size_t room, size_t* at);

/// The NUL-terminated strict UTF-8 `text` as UTF-16 in `out`, NUL-terminated
/// within `room` units; false for what is not strict UTF-8 or does not fit.
bool widenUtf8(const char* text, char16_t* out, size_t room);
