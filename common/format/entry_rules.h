// What makes a file entry of a package fit to be written on Windows. The
// stub, the builder's package reader and both builders judge names and
// folders by these same rules, so that a package one of them calls damaged
// the others refuse too. Texts are judged in UTF-16, as Windows sees them.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "common/format/file_time.h"

/// The most UTF-16 units one level of a path (a folder or a file name) holds.
constexpr size_t MaxLevelUnits = 255;

/// True when the field holds its NUL.
bool fieldTerminated(const char* field, size_t room);

/// True for a unit Windows refuses in any level of a path: a control
/// character (0x01 to 0x1F) or one of < > : " | ? *.
bool refusedInLevel(char16_t c);

/// True when the `n` units of `level` are a name Windows keeps for a device
/// (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, CONIN$, CONOUT$), in any
/// case, with or without an extension.
bool isDeviceName(const char16_t* level, size_t n);

/// Why Windows refuses a path; None when it takes it.
enum class PathFault : uint8_t {
  None,
  Character,  // a level holds a unit refusedInLevel names
  Level,      // a level is empty, ".", "..", a device, ends in a dot or blank, or is too long
};

/// How Windows takes `path`, a folder or a folder followed by a file name: an
/// optional start (a drive "X:", a root separator, "\\server\share\" or
/// "\\?\"), then levels separated by "\" or "/", where the last may be
/// followed by a separator.
PathFault pathFault(const char16_t* path);

/// True when `name` names a plain file in its folder: one level Windows takes,
/// without separators.
bool bareEntryName(const char16_t* name);

/// The same rules for the builders' narrow texts, read in `codePage` as the
/// stub will read them (0: the ANSI code page). A text that does not convert
/// is judged by its bytes: the code page's own check refuses it. False, and
/// PathFault::Level, for a text of 2 * PathRoom bytes or more, more than an
/// entry's folder and name hold.
bool bareNarrowName(const char* name, uint32_t codePage);
PathFault narrowPathFault(const char* path, uint32_t codePage);
