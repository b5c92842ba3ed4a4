// The places a package's folders may start with when it carries a
// "package/places" record: folders Windows names per machine and per user,
// which the stub resolves on the target as it runs, never the builder.
// A place is its spelling alone or followed by a back slash, at the very start
// of a folder, in any case.
#pragma once

#include <stddef.h>
#include <stdint.h>

/// Where the stub finds a place's folder on the target.
enum class PlaceSource : uint8_t {
  Environment,  // the variable `variable`, else `fallback` when that is given
  Temporary,    // the user's temporary folder
  Windows,      // the Windows folder
};

struct Place {
  const char* spelling;    // as a folder starts with it, "%ProgramFiles%"
  const char* meaning;     // what it stands for, for --list
  const char* folderName;  // the folder --extract maps it to under its DIR
  PlaceSource source;
  const char16_t* variable;  // of an Environment place
  const char16_t* fallback;  // ... read when `variable` is unset; null: none
};

constexpr Place Places[] = {
    {"%ProgramFiles%", "the Program Files folder of 32-bit programs", "ProgramFiles",
     PlaceSource::Environment, u"ProgramFiles", nullptr},
    {"%ProgramW6432%", "the native Program Files folder", "ProgramW6432", PlaceSource::Environment,
     u"ProgramW6432", u"ProgramFiles"},
    {"%LOCALAPPDATA%", "the user's local application data folder", "LOCALAPPDATA",
     PlaceSource::Environment, u"LOCALAPPDATA", nullptr},
    {"%APPDATA%", "the user's roaming application data folder", "APPDATA", PlaceSource::Environment,
     u"APPDATA", nullptr},
    {"%TEMP%", "the user's temporary folder", "TEMP", PlaceSource::Temporary, nullptr, nullptr},
    {"%WINDIR%", "the Windows folder", "WINDIR", PlaceSource::Windows, nullptr, nullptr},
};

/// The place `folder` starts with, its spelling's length in `*length`; null
/// when it starts with none.
const Place* placeOf(const char* folder, size_t* length);
