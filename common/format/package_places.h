// The places a package's folders may start with when it carries a
// "package/places" record: folders Windows names per machine and per user,
// which the stub resolves on the target as it runs, never the builder.
// A place is its spelling alone or followed by a back slash, at the very start
// of a folder, in any case.
#pragma once

#include <stddef.h>

struct Place {
  const char* spelling;    // as a folder starts with it, "%ProgramFiles%"
  const char* meaning;     // what it stands for, for --list
  const char* folderName;  // the folder --extract maps it to under its DIR
};

// The stub resolves a place by the environment variable its spelling names
// between the percent signs, "%ProgramW6432%" falling back to ProgramFiles
// where it is unset (32-bit Windows), so it links none of this table.
constexpr Place Places[] = {
    {"%ProgramFiles%", "the Program Files folder of 32-bit programs", "ProgramFiles"},
    {"%ProgramW6432%", "the native Program Files folder", "ProgramW6432"},
    {"%LOCALAPPDATA%", "the user's local application data folder", "LOCALAPPDATA"},
    {"%APPDATA%", "the user's roaming application data folder", "APPDATA"},
    {"%TEMP%", "the user's temporary folder", "TEMP"},
    {"%WINDIR%", "the Windows folder", "WINDIR"},
};

/// The place `folder` starts with, its spelling's length in `*length`; null
/// when it starts with none.
const Place* placeOf(const char* folder, size_t* length);
