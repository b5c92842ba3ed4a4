// Where the program ends in a package's "run" command line: at its first
// blank, since a description value holds no quotes (so a program's path
// holds no blank); the rest of the line is its arguments. The builder and
// the stub split alike, so the builder can refuse a program the package
// does not carry.
#pragma once

#include <stddef.h>

/// The length of the program part of `command`.
size_t runProgramLength(const char* command);

/// True when the `n` bytes of `program` name it wherever the package
/// installs: a root separator, a drive "X:", or with `places` a place.
bool runProgramAbsolute(const char* program, size_t n, bool places);
