// What a package's installer words left in it, for --list and --extract: the
// rights its manifest asks for and the places its folders start with.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "builder/inspect/package_reader.h"
#include "common/format/package_places.h"

/// True when the package carries "package/places": only then does a folder
/// start with a place, elsewhere `%` is an ordinary character.
bool carriesPlaces(PackageReader& reader);

/// The places the entries' folders start with, each once, in the table's
/// order; none when the package does not carry "package/places".
std::vector<const Place*> placesUsed(PackageReader& reader);

/// "%ProgramFiles% = the Program Files folder of 32-bit programs".
std::string placeLine(const Place& place);

/// The execution level the manifest of the package's executable (its first
/// `executableSize` bytes) asks for; empty when there is none to read.
std::string packageRights(PackageSource& source, uint32_t executableSize);
