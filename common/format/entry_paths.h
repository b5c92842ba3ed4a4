// Where an entry's file goes: its path in UTF-16, read in the package's code
// page, and the folder level it needs.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "common/format/package_format.h"

/// Folder and name, each at most 259 units (a byte gives at most one unit).
constexpr size_t WidePathRoom = 2 * PathRoom;

struct EntryPath {
  char16_t text[WidePathRoom];  // the folder followed by the name
  size_t levelEnd;              // units of the folder level to make; 0 when none
  size_t nameStart;
};

/// The entry's UTF-16 path. False when its folder or name does not convert in
/// `codePage` (0: the ANSI code page; the fields must be NUL-terminated).
bool entryPath(const FileEntry& entry, uint32_t codePage, EntryPath* out);
