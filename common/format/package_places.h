// The places a package's folders may start with when it carries a
// "package/places" record: folders Windows names per machine and per user,
// which the stub resolves on the target as it runs, never the builder.
// A place is its spelling alone or followed by a back slash, at the very start
// of a folder, in any case; --extract maps it to a folder under its DIR named
// as the spelling without its "%" signs.
#pragma once

#include <stddef.h>
#include <stdint.h>

/// Where the stub finds a place's folder on the target.
enum class PlaceSource : uint8_t {
  Environment,  // the variable named as the spelling without its "%" signs
  Temporary,    // the user's temporary folder, as the system names it to programs
};

struct Place {
  const char* spelling;  // as a folder starts with it, "%ProgramFiles%"
  PlaceSource source;
  const char* fallback;  // the variable read when the place's own is unset; null: none
};

inline constexpr Place Places[] = {
    {"%ProgramFiles%", PlaceSource::Environment, nullptr},
    {"%ProgramW6432%", PlaceSource::Environment, "ProgramFiles"},
    {"%LOCALAPPDATA%", PlaceSource::Environment, nullptr},
    {"%APPDATA%", PlaceSource::Environment, nullptr},
    {"%TEMP%", PlaceSource::Temporary, nullptr},
    {"%WINDIR%", PlaceSource::Environment, "SystemRoot"},
};

/// What each place stands for, in the order of Places, for --list (the stub
/// needs none of these texts, so they are not in its table).
inline constexpr const char* PlaceMeanings[] = {
    "the Program Files folder of 32-bit programs",
    "the native Program Files folder",
    "the user's local application data folder",
    "the user's roaming application data folder",
    "the user's temporary folder",
    "the Windows folder",
};
static_assert(sizeof PlaceMeanings / sizeof *PlaceMeanings == sizeof Places / sizeof *Places,
              "one meaning for each place");

/// The place `folder` starts with, its spelling's length in `*length`; null
/// when it starts with none.
const Place* placeOf(const char* folder, size_t* length);
