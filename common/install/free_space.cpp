#include "common/install/free_space.h"

#include "common/messages.h"

namespace {

bool sameText(const char16_t* a, const char16_t* b) {
  for (; *a && *a == *b; ++a, ++b) {
  }
  return *a == *b;
}

}  // namespace

bool FreeSpaceCheck::sameAsLast(const char16_t* folder) const {
  return lastKept_ && sameText(lastFolder_, folder);
}

void FreeSpaceCheck::remember(const char16_t* folder) {
  size_t i = 0;
  for (; folder[i] && i + 1 < FolderRoom; ++i) lastFolder_[i] = folder[i];
  lastFolder_[i] = u'\0';
  lastKept_ = !folder[i];
}

bool FreeSpaceCheck::add(const char16_t* folder, const char* shown, uint64_t size) {
  if (!sameAsLast(folder)) {
    platform::Volume volume;
    if (!query_(folder, &volume)) {
      report_.setError(msg::FreeSpaceUnknown, shown);
      return false;
    }
    lastVolume_ = 0;
    while (lastVolume_ < totals_.count() &&
           !sameText(totals_[lastVolume_].volume.identity, volume.identity)) {
      ++lastVolume_;
    }
    if (lastVolume_ == totals_.count()) totals_.append(VolumeTotal{volume, 0});
    remember(folder);
  }
  VolumeTotal& counted = totals_[lastVolume_];
  counted.total += size;
  if (counted.total > counted.volume.free) {
    report_.setError(msg::NoSpaceOn, shown);
    return false;
  }
  return true;
}
