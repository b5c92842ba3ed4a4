#include <windows.h>

#include "platform/disk_space.h"
#include "platform/wide_text.h"

namespace platform {
namespace {

constexpr DWORD LevelRoom = VolumeIdRoom;

bool isSeparator(WCHAR c) { return c == L'\\' || c == L'/'; }

// A loop of a few bytes, where lstrlenW would take an entry of the import table.
size_t lengthOf(const WCHAR* text) {
  size_t n = 0;
  while (text[n]) ++n;
  return n;
}

bool copyFits(const WCHAR* from, WCHAR* to, size_t room) {
  size_t i = 0;
  for (; from[i] && i + 1 < room; ++i) to[i] = from[i];
  to[i] = L'\0';
  return !from[i];
}

bool relative(const WCHAR* path) { return !isSeparator(path[0]) && !(path[0] && path[1] == L':'); }

// Cuts `level` to the level above it, the current folder above a relative
// one; false when nothing is left.
bool up(WCHAR* level) {
  if (level[0] == L'.' && !level[1]) return false;
  bool current = relative(level);
  size_t end = lengthOf(level);
  while (end > 0 && isSeparator(level[end - 1])) --end;
  while (end > 0 && !isSeparator(level[end - 1])) --end;
  if (end == 0 && current) level[end++] = L'.';
  level[end] = L'\0';
  return end > 0;
}

// "\\?\C:\x\" and "C:\x\" are one mount point; "\\?\UNC\s\p\" is "\\s\p\".
const WCHAR* plainForm(WCHAR* volume) {
  if (volume[0] != L'\\' || volume[1] != L'\\' || volume[2] != L'?' || volume[3] != L'\\') {
    return volume;
  }
  WCHAR* rest = volume + 4;
  if (rest[0] && rest[1] == L':') return rest;
  if ((rest[0] | 32) == L'u' && (rest[1] | 32) == L'n' && (rest[2] | 32) == L'c' &&
      rest[3] == L'\\') {
    rest[2] = L'\\';
    return rest + 2;
  }
  return volume;
}

// The volume's GUID name, else its serial number, else (a mount point the
// system cannot name, as Wine's folders on another Unix file system) its path.
void identify(const WCHAR* volume, char16_t* out) {
  WCHAR* id = reinterpret_cast<WCHAR*>(out);
  if (GetVolumeNameForVolumeMountPointW(volume, id, VolumeIdRoom)) return;
  DWORD serial = 0;
  if (GetVolumeInformationW(volume, nullptr, 0, &serial, nullptr, nullptr, nullptr, 0)) {
    copyFits(L"serial ", id, VolumeIdRoom);
    size_t n = 7;  // past the prefix
    for (int shift = 28; shift >= 0; shift -= 4) {
      WCHAR digit = (serial >> shift) & 15;
      id[n++] = static_cast<WCHAR>(digit + (digit < 10 ? L'0' : L'A' - 10));
    }
    id[n] = L'\0';
    return;
  }
  copyFits(volume, id, VolumeIdRoom);
  for (; *id; ++id) {
    if (*id >= L'a' && *id <= L'z') *id = static_cast<WCHAR>(*id - 32);
  }
}

}  // namespace

bool freeBytes(const char* where, uint64_t* out) {
  WCHAR wide[MAX_PATH];
  if (!widen(where, Utf8CodePage, reinterpret_cast<char16_t*>(wide), MAX_PATH)) return false;
  ULARGE_INTEGER available;
  if (!GetDiskFreeSpaceExW(wide[0] ? wide : nullptr, &available, nullptr, nullptr)) return false;
  *out = available.QuadPart;
  return true;
}

bool volumeOf(const char16_t* folder, Volume* out) {
  WCHAR level[LevelRoom];
  if (!copyFits(reinterpret_cast<const WCHAR*>(folder), level, LevelRoom)) return false;
  if (!level[0]) {
    level[0] = L'.';
    level[1] = L'\0';
  }
  // Up level by level: the folders a run makes land on their nearest existing parent.
  while (GetFileAttributesW(level) == INVALID_FILE_ATTRIBUTES) {
    out->missing = lengthOf(level);
    if (!up(level)) return false;
  }
  WCHAR volume[LevelRoom];
  if (!GetVolumePathNameW(level, volume, LevelRoom - 1)) return false;
  // Wine leaves the separator off a mount point asked by its own name.
  size_t end = lengthOf(volume);
  if (end == 0 || !isSeparator(volume[end - 1])) volume[end++] = L'\\';
  volume[end] = L'\0';
  const WCHAR* plain = plainForm(volume);
  ULARGE_INTEGER available;
  if (!GetDiskFreeSpaceExW(plain, &available, nullptr, nullptr)) return false;
  identify(plain, out->identity);
  out->free = available.QuadPart;
  return true;
}

}  // namespace platform
