// What makes a file entry of a package fit to be written on Windows. The
// stub and the builder's package reader judge entries by these same rules, so
// that a package one of them calls damaged the other refuses too.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "common/package_format.h"

/// The earliest and latest modification times (seconds since 1970-01-01 UTC)
/// that a Windows file time can hold: 1601-01-01 and 30827-12-31 23:59:59.
constexpr int64_t EarliestWindowsTime = -11644473600LL;
constexpr int64_t LatestWindowsTime = 910670515199LL;

/// The attribute bits an entry may give its file: read-only, hidden, system,
/// archive. Any other bit of an entry is dropped, not applied.
constexpr uint32_t KeptAttributes = 0x01 | 0x02 | 0x04 | 0x20;

/// True when the field holds its NUL.
bool fieldTerminated(const char* field, size_t room);

/// True when `name` is one of the names Windows keeps for devices (CON, PRN,
/// AUX, NUL, COM1 to COM9, LPT1 to LPT9, CONIN$, CONOUT$), in any case, with
/// or without an extension.
bool isDeviceName(const char* name);

/// True when the terminated `name` names a plain file in its folder: not empty,
/// not "." or "..", no "\", "/" or ":", no device name, no trailing dot or blank.
bool bareEntryName(const char* name);

/// True when Windows can store `modified` as a file time.
bool windowsTimeFits(int64_t modified);

/// True when the entry can be written as it stands: a bare name, a terminated
/// folder and a time Windows can store.
bool entryIntact(const FileEntry& entry);
