#include <windows.h>

#include "platform/upper_case.h"

namespace platform {

// Unit by unit, as the file system's table folds: the system's call would
// fold a surrogate pair as one character.
std::u16string upperCase(std::u16string text) {
  for (char16_t& unit : text) {
    if (unit < 0xD800 || unit > 0xDFFF) CharUpperBuffW(reinterpret_cast<WCHAR*>(&unit), 1);
  }
  return text;
}

}  // namespace platform
