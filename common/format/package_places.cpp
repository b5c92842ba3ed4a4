#include "common/format/package_places.h"

#include "common/text.h"

const Place* placeOf(const char* folder, size_t* length) {
  for (const Place& place : Places) {
    const char* rest = afterPrefix(folder, place.spelling);
    if (rest && (*rest == '\\' || *rest == '\0')) {
      *length = static_cast<size_t>(rest - folder);
      return &place;
    }
  }
  return nullptr;
}
