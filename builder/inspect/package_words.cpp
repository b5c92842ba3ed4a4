/*
 * Gathers what a package shows of its installer words. The places depend on a record: placesUsed
 * asks carriesPlaces first and looks at no entry without it. The rights come from the executable's
 * bytes, read through the source and handed to manifestRights whole. Data that cannot be read
 * gives a shorter or empty result, not an error.
 */
#include "builder/inspect/package_words.h"

#include <string.h>

#include "builder/pe/manifest_rights.h"
#include "common/file_operations.h"

bool carriesPlaces(PackageReader& reader) {
  SettingRecord record;
  for (uint32_t i = 0; i < reader.settingCount() && reader.setting(i, &record); ++i) {
    // The limit keeps the comparison inside the key's field even when no zero ends it.
    if (strncmp(record.key, PlacesKey, SettingKeyRoom) == 0) return true;
  }
  return false;
}

std::vector<const Place*> placesUsed(PackageReader& reader) {
  std::vector<const Place*> used;
  if (!carriesPlaces(reader)) return used;
  // One flag per row of the table, so repeated places count once and the result follows the table,
  // not the entries.
  bool seen[sizeof Places / sizeof Places[0]] = {};
  FileEntry entry;
  for (uint32_t i = 0; i < reader.entryCount() && reader.entry(i, &entry); ++i) {
    std::string folder, name;
    size_t length = 0;
    const Place* place =
        reader.entryTexts(entry, &folder, &name) ? placeOf(folder.c_str(), &length) : nullptr;
    for (size_t k = 0; place && k < sizeof Places / sizeof Places[0]; ++k) {
      // By spelling: each file that includes the table may hold its own copy.
      if (strcmp(place->spelling, Places[k].spelling) == 0) seen[k] = true;
    }
  }
  for (size_t k = 0; k < sizeof Places / sizeof Places[0]; ++k) {
    if (seen[k]) used.push_back(&Places[k]);
  }
  return used;
}

std::string placeLine(const Place& place) {
  return std::string(place.spelling) + " = " + place.meaning;
}

std::string packageRights(PackageSource& source, uint32_t executableSize) {
  // A data offset past the file's end names no executable to read (and no
  // room to reserve).
  if (executableSize > source.size()) return std::string();
  std::vector<uint8_t> image;
  image.reserve(executableSize);
  for (uint32_t at = 0; at < executableSize;) {
    uint32_t n = executableSize - at < BufferSize ? executableSize - at : BufferSize;
    const uint8_t* bytes = source.bytesAt(at, n);
    // A partly read executable is dropped, not searched.
    if (!bytes) return std::string();
    image.insert(image.end(), bytes, bytes + n);
    at += n;
  }
  return manifestRights(image.data(), image.size());
}
