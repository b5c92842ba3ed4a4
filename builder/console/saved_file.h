// Reading a saved description, for "open" and for a scripted build.
#pragma once

#include <string>

/// The text of a saved description up to its first NUL, in UTF-8. False, with
/// the message shown, when it cannot be opened or read.
bool readSavedFile(const char* path, std::string& bytes);
