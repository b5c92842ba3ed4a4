// Where this run puts the files: the places the folders start with by their
// folders on this machine, and the installer's folder replaced by the one the
// switches name or a temporary one.
#pragma once

#include <stdint.h>

#include "common/format/package_format.h"
#include "common/format/record_list.h"
#include "common/reporter.h"

/// `a` followed by `b` in `out` (PathRoom bytes). False, recorded in
/// `report`, when they do not fit ("Path too long " and `b`).
bool joinFolder(Reporter& report, const char* a, const char* b, char* out);

/// Rewrites the folder of every entry that starts with `extract`, the
/// installer's folder as the package names it, to start with `folder`
/// instead. False, recorded in `report`, for a folder that no longer fits,
/// and when `every` entry has to move, for one that does not start with it
/// ("Package damaged " and its folder).
bool moveEntries(Reporter& report, RecordList<FileEntry>& entries, const char* extract,
                 const char* folder, bool every = false);

/// `folder` (in `codePage`) in `out` (PathRoom bytes, which may be
/// `folder`), the place it starts with, if any, resolved: a place is an
/// environment variable's name between percent signs ("%APPDATA%\App\"),
/// which gives way to the variable's value on this machine; "%ProgramW6432%",
/// the native Program Files folder, to %ProgramFiles% where it is unset, as
/// on 32-bit Windows. False, recorded in `report`, when the machine has no
/// such folder or it cannot be written in `codePage` ("No folder for" and the
/// folder), or the result does not fit.
bool resolvePlace(Reporter& report, const char* folder, uint32_t codePage, char* out);

/// Makes a new folder of the run's own under the user's temporary folder
/// (see platform/temporary_folder.h), its path in `made` (PathRoom units; empty
/// when none was made) and in `codePage` in `folder` (PathRoom bytes). False,
/// recorded in `report`, when it cannot be had ("No folder for %TEMP%").
bool makeTemporaryTarget(Reporter& report, char16_t* made, uint32_t codePage, char* folder);
