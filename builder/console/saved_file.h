// Reading a saved description, for "open" and for a scripted build.
#pragma once

#include <string>

/// The bytes of a saved description up to its first NUL. False, with the
/// message shown, when it cannot be opened or read.
bool readSavedFile(const char* path, std::string& bytes);
