#include <windows.h>

#include "platform/system_places.h"

namespace platform {

namespace {

// A call that returns the units it wrote, or what it needs when they do not fit.
bool fits(DWORD written, size_t room) { return written != 0 && written < room; }

DWORD roomOf(size_t room) { return room < 0x7FFF ? static_cast<DWORD>(room) : 0x7FFF; }

}  // namespace

bool environmentText(const char16_t* name, char16_t* out, size_t room) {
  return fits(GetEnvironmentVariableW(reinterpret_cast<const WCHAR*>(name),
                                      reinterpret_cast<WCHAR*>(out), roomOf(room)),
              room);
}

bool temporaryFolder(char16_t* out, size_t room) {
  return fits(GetTempPathW(roomOf(room), reinterpret_cast<WCHAR*>(out)), room);
}

}  // namespace platform
