// The whole run of the extractor stub, from opening the package to the last
// extracted file.
#pragma once

#include "platform/console_screen.h"
#include "stub/free_space.h"

/// Extracts the package at `path` (the running program's own file when null),
/// drawing progress on `screen` and asking `query` for free space. Returns the
/// exit code: 0 when every file was written (none too), 1 after a failure,
/// whose message it has shown.
int runStub(const char* path, platform::ConsoleScreen& screen, FreeSpaceQuery query);
