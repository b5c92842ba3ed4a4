// Narrow texts of a package in UTF-16, for the wide file and console calls,
// and the system's UTF-16 texts in UTF-8.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace platform {

/// The one code page a package may name for its texts.
constexpr uint32_t Utf8CodePage = 65001;

/// Converts the NUL-terminated `text` into `out`, NUL-terminated within `room`
/// units. `codePage` Utf8CodePage is strict UTF-8, decoded alike everywhere; 0 reads
/// the text as the narrow calls would, refusing no byte: the ANSI code page on
/// Windows, Windows-1252 elsewhere. False for any other code page, text that
/// is not strict UTF-8, or a result that does not fit.
bool widen(const char* text, uint32_t codePage, char16_t* out, size_t room);

/// The inverse: the NUL-terminated UTF-16 `text` in `codePage` in `out`,
/// NUL-terminated within `room` bytes. 65001 is UTF-8 (a surrogate without
/// its pair as U+FFFD); 0 the ANSI code page on Windows, ASCII elsewhere.
/// False for a character the code page lacks or a result that does not fit.
bool narrow(const char16_t* text, uint32_t codePage, char* out, size_t room);

}  // namespace platform
