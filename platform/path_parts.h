// Splitting a path into drive, folder, file name and extension.
// Windows: the C library's split (drive "C:", "\" and "/" separate folders).
// POSIX: no drive part, "/" separates folders.
#pragma once

#include <string>

namespace platform {

struct PathParts {
  char drive[3];
  char folder[256];  // keeps its trailing separator
  char name[256];
  char extension[256];  // with its leading "."
};

/// Splits `path`. Returns false when a part does not fit its field.
bool splitPath(const char* path, PathParts* parts);

/// The drive and folder of `path` with the separator that ends them, of any
/// length; empty when `path` is a bare name.
std::string folderOf(const std::string& path);

/// True when `path` does not start at the current folder (Windows: a drive,
/// also "C:name", or a leading separator).
bool isAbsolutePath(const std::string& path);

/// `name` inside `folder`, with one separator between.
std::string joinedPath(const std::string& folder, const std::string& name);

/// The separator the system's paths take between levels ("\\" on Windows).
extern const char LevelSeparator;

/// True when `c` separates levels of a path.
bool isLevelSeparator(char c);

/// A description's source path as the system takes it: on POSIX a back slash
/// separates levels, as on Windows, and becomes "/"; Windows takes it as it is.
std::string sourcePath(const std::string& path);

}  // namespace platform
