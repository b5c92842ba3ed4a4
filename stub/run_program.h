// The program a package starts once its files are in place: found among
// them, given the package's passed-on arguments, and waited for.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "common/format/record_list.h"
#include "common/text.h"
#include "stub/target_folders.h"

/// The bytes of `run` that name its program: the longest part of it ending
/// before a blank (or all of it) that names a packaged file by its path below
/// `extract` (ASCII letters in any case), else the text up to the first blank.
size_t programLength(const char* run, const RecordList<FileEntry>& entries, const char* extract);

/// The program's full path in UTF-8: a relative one under `installFolder`,
/// an absolute one (from a root or a drive) as it stands, and with `places`
/// a place resolved. False, recorded, for a place without a folder.
bool programPath(const char* program, const char* installFolder, bool places,
                 PlaceLookup lookup, Text* out);

/// Starts `program` (its full path in UTF-8, quoted) followed by `arguments`
/// (UTF-8, the rest of the run's value as written) and `passed` (the words
/// passed on, as they were written) in `folder` (UTF-8; empty: the current
/// one), and waits for it. Its exit code in `*exitCode`; false, recorded
/// ("Cannot start" and the program), when it cannot be started.
bool startProgram(const char* program, const char* arguments, const char16_t* passed,
                  const char* folder, uint32_t* exitCode);
