// The program a package starts once its files are in place, given the
// package's passed-on arguments, and waited for.
#pragma once

#include <stdint.h>

#include "common/reporter.h"

/// Starts `program` (made full against the current folder, quoted) followed by `arguments` (the
/// rest of the run's value as written) and `passed` (the words passed on, as
/// they were written) in `folder` (empty: the current one), and waits for
/// it; the texts are in `codePage`, the names'. Its exit code in
/// `*exitCode`; false, recorded in `report` ("Cannot start" and the
/// program), when it cannot be started.
bool startProgram(Reporter& report, const char* program, const char* arguments,
                  const char16_t* passed, const char* folder, uint32_t codePage,
                  uint32_t* exitCode);
