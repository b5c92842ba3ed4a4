// The whole run of the extractor stub, from opening the package to the last
// extracted file.
#pragma once

#include "common/install/free_space.h"
#include "common/reporter.h"
#include "platform/console_screen.h"

/// Extracts the package at `path` (the running program's own file when null),
/// drawing progress on `screen` and asking `query` for the volumes of its
/// folders, as its records and the arguments in `commandLine` ask (see
/// PackageRun; a quiet run quietens the process's own console). Returns the
/// exit code: 0 when every file was written (none too), 1 after a failure,
/// whose message it has shown, 2 for wrong switches, or the exit code of the
/// program it ran.
int runStub(const char* path, platform::ConsoleScreen& screen, VolumeQuery query);

/// runStub recording in `report`, where the last message stays for a test to read.
int runStub(Reporter& report, const char* path, platform::ConsoleScreen& screen, VolumeQuery query,
            const char16_t* commandLine = u"");
