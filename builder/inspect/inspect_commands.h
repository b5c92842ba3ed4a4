// The builder's look into packages without running them: --list, --verify
// and --extract. Each returns the program's exit status: 0 when all went
// well, 1 otherwise. Results go to standard output, refusals to standard error.
#pragma once

#include <string>
#include <vector>

#include "builder/package/progress_observer.h"

/// Prints the settings, one line per entry (size, UTC time, attributes, target
/// path), then the count of files, their bytes and the check. 1 when the
/// package cannot be read or is truncated or damaged.
int listPackage(const char* path);

/// Prints "PACKAGE: ok", "PACKAGE: no check", or the fault and its reason, for
/// each package. 1 when any is not ok.
int verifyPackages(const std::vector<std::string>& paths);

/// Writes the package's files under `folder`, with their times and read-only
/// bits, after judging the package as the stub does. Nothing is written from a
/// package that is damaged or truncated or whose folders would lead outside.
/// `progress`, when given, is told of the bytes as they are written.
int extractPackage(const char* path, const char* folder, ProgressObserver* progress = nullptr);
