/*
 * Turns an entry's folder and name into path parts: a leading place or drive letter becomes a part
 * first, then the rest is cut at either kind of slash.
 */
#include "builder/inspect/extract_paths.h"

#include <ctype.h>

#include "common/format/package_places.h"

bool extractionParts(const std::string& folder, const std::string& name,
                     std::vector<std::string>* parts, bool places) {
  parts->clear();
  std::string rest = folder;
  size_t length = 0;
  const Place* place = places ? placeOf(folder.c_str(), &length) : nullptr;
  if (place) {
    parts->push_back(place->folderName);
    rest.erase(0, length);
  } else if (rest.size() >= 2 && rest[1] == ':' && isalpha(static_cast<unsigned char>(rest[0]))) {
    parts->push_back(rest.substr(0, 1));
    rest.erase(0, 2);
  }
  // A doubled separator only yields an empty part, which is dropped, while a missing one would
  // fuse "sub" and "a.txt" into one name.
  rest += '\\';
  rest += name;
  std::string part;
  // Runs one step past the end so that the last part, which no separator follows, is judged and
  // added too.
  for (size_t i = 0; i <= rest.size(); ++i) {
    if (i < rest.size() && rest[i] != '\\' && rest[i] != '/') {
      part += rest[i];
      continue;
    }
    if (part == "..") return false;
    if (!part.empty() && part != ".") parts->push_back(part);
    part.clear();
  }
  return !parts->empty();
}
