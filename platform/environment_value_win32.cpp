/*
 * Copies an environment variable into the caller's UTF-16 buffer.
 */
#include <windows.h>

#include "platform/environment_value.h"

namespace platform {

bool environmentValue(const char16_t* name, char16_t* out, uint32_t room) {
  DWORD n = GetEnvironmentVariableW(reinterpret_cast<const WCHAR*>(name),
                                    reinterpret_cast<WCHAR*>(out), room);
  // Zero means unset or empty; `room` or more means the value did not fit.
  return n > 0 && n < room;
}

}  // namespace platform
