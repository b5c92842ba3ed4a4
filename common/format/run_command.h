// Where the program ends in a package's "run" command line. A description
// value holds no quotes, so a program whose path has blanks is found by the
// files it names: the longest part of the text ending before a blank (the
// whole text first) that names a packaged file is the program; without one,
// the program is the text up to the first blank. The builder and the stub
// split alike, so the builder can refuse a program that is not packaged.
#pragma once

#include <stddef.h>

/// Whether the `n` bytes at `path` name a packaged file by its path under
/// the installer's folder; the caller compares (ASCII letters without case).
using PackagedPath = bool (*)(void* context, const char* path, size_t n);

/// The length of the program part of `command`.
size_t runProgramLength(const char* command, PackagedPath packaged, void* context);

/// True when the `n` bytes of `program` name it wherever the package
/// installs: a root separator, a drive "X:", or with `places` a place.
bool runProgramAbsolute(const char* program, size_t n, bool places);
