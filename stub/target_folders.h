// Where this run puts the files: the installer's folder replaced by the one
// the switches name.
#pragma once

#include "common/format/package_format.h"
#include "common/format/record_list.h"
#include "common/reporter.h"

/// `a` followed by `b` in `out` (PathRoom bytes). False, recorded in
/// `report`, when they do not fit ("Path too long " and `b`).
bool joinFolder(Reporter& report, const char* a, const char* b, char* out);

/// Rewrites the folder of every entry that starts with `extract`, the
/// installer's folder as the package names it, to start with `folder`
/// instead. False, recorded in `report`, for a folder that no longer fits.
bool moveEntries(Reporter& report, RecordList<FileEntry>& entries, const char* extract,
                 const char* folder);
