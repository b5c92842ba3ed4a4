#include "common/format/package_places.h"

#include "common/ascii_case.h"

namespace {

// The length of `spelling` when `folder` starts with it in any case.
size_t matchLength(const char* folder, const char* spelling) {
  size_t n = 0;
  for (; spelling[n]; ++n) {
    if (asciiLower(folder[n]) != asciiLower(spelling[n])) return 0;
  }
  return n;
}

}  // namespace

const Place* placeOf(const char* folder, size_t* length) {
  for (const Place& place : Places) {
    size_t n = matchLength(folder, place.spelling);
    if (n && (folder[n] == '\\' || folder[n] == '\0')) {
      *length = n;
      return &place;
    }
  }
  return nullptr;
}
