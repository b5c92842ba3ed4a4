// Where an entry's file goes: its path in UTF-16, read in the package's code
// page, and the names that Windows lets a plain file have.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "common/package_format.h"
#include "stub/record_list.h"

/// Folder and name, each at most 259 units (a byte gives at most one unit).
constexpr size_t WidePathRoom = 2 * PathRoom;

/// The code page of the entries' names and folders: 0 (read as the narrow calls
/// read them) without a "package/codepage" record. False when its value is no
/// code page number.
bool namesCodePage(const RecordList<SettingRecord>& settings, uint32_t* codePage);

struct EntryPath {
  char16_t text[WidePathRoom];  // the folder followed by the name
  size_t levelEnd;              // units of the folder level to make; 0 when none
  size_t nameStart;
};

/// The entry's UTF-16 path. False when its folder or name does not convert in
/// `codePage` (the fields must be NUL-terminated).
bool entryPath(const FileEntry& entry, uint32_t codePage, EntryPath* out);
