// Where an entry lands under the folder --extract writes into.
#pragma once

#include <string>
#include <vector>

/// The folders and the file name, in order, that an entry's `folder` and
/// `name` take under the extraction folder: a drive "C:" becomes a folder "C",
/// back slashes and slashes separate folders, and empty and "." parts drop
/// out, so absolute and relative folders alike stay inside. With `places` (the
/// package carries "package/places") a place at the folder's start becomes a
/// folder of its own, named after it without its percent signs. False when a
/// part is "..", which would lead outside.
bool extractionParts(const std::string& folder, const std::string& name,
                     std::vector<std::string>* parts, bool places = false);
