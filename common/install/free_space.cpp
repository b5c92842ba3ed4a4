#include "common/install/free_space.h"

#include <stdlib.h>
#include <string.h>

#include "common/file_operations.h"
#include "common/messages.h"

namespace {

bool sameText(const char16_t* a, const char16_t* b) {
  for (; *a && *a == *b; ++a, ++b) {
  }
  return *a == *b;
}

}  // namespace

// Under Wine every question scans a folder, and a compressed package's files
// come with like files, not by folder.
FreeSpaceCheck::FreeSpaceCheck(Reporter& report, VolumeQuery query)
    : report_(report),
      query_(query),
      known_(static_cast<KnownFolder*>(calloc(KnownSlots + 1, sizeof *known_))) {
  if (!known_) outOfMemory();
}

uint32_t FreeSpaceCheck::add(const char16_t* folder, const char* shown, uint64_t size) {
  uint32_t hash = 0;
  size_t length = 0;
  for (; folder[length]; ++length) hash = hash * 31 + folder[length];
  KnownFolder& known = known_[hash % KnownSlots];
  KnownFolder& missing = known_[KnownSlots];
  size_t below = 0;
  while (missing.text[below] && missing.text[below] == folder[below]) ++below;
  uint32_t index = known.volume - 1;
  // The folders a run makes are on the volume of the level their tree starts from.
  if (missing.volume && !missing.text[below]) {
    index = missing.volume - 1;
  } else if (!known.volume || !sameText(known.text, folder)) {
    VolumeTotal found;  // asked into its place: no copy of the volume
    found.volume.missing = 0;
    if (!query_(folder, &found.volume)) {
      report_.setError(msg::FreeSpaceUnknown, shown);
      return 0;
    }
    index = 0;
    while (index < totals_.count() &&
           !sameText(totals_[index].volume.identity, found.volume.identity)) {
      ++index;
    }
    found.total = 0;
    if (index == totals_.count()) totals_.append(found);
    known.volume = index + 1;
    memcpy(known.text, folder, (length + 1) * sizeof *folder);
    if (size_t top = found.volume.missing) {
      memcpy(missing.text, folder, top * sizeof *folder);
      missing.text[top] = u'\0';
      missing.volume = known.volume;
    }
  }
  VolumeTotal& counted = totals_[index];
  counted.total += size;
  if (counted.total > counted.volume.free) {
    report_.setError(msg::NoSpaceOn, shown);
    return 0;
  }
  return index + 1;
}
