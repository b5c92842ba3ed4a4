// The rights a package asks Windows for, kept in its stub copy's manifest.
// The manifest is read with our own PE code on every platform; it is written
// the way the version resource is (version_access.h), in its own language.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

/// Sets the execution level of the manifest of the executable at `path` to
/// `level`, leaving the file as it is when it has that level already. False,
/// with the failure recorded (naming `shownName`), when the file has no
/// manifest naming a level or cannot be rewritten.
bool setManifestRights(const char* path, const std::string& level, const char* shownName);

/// The execution level named by the manifest of the executable whose first
/// `size` bytes are `image`; empty when it has none.
std::string manifestRights(const uint8_t* image, size_t size);
