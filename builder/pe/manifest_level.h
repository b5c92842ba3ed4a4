// The execution level a Windows manifest asks for: the `level` attribute of
// its requestedExecutionLevel element, which decides whether Windows asks
// for administrator rights before the program starts. Only that attribute's
// value is read or replaced; every other byte of the manifest stays.
#pragma once

#include <string>

/// The level's value ("asInvoker"); empty when the manifest names none.
std::string executionLevel(const std::string& manifest);

/// `manifest` with the level's value replaced by `level`; false, `out`
/// untouched, when the manifest names no level.
bool withExecutionLevel(const std::string& manifest, const std::string& level, std::string* out);
