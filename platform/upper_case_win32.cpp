#include <windows.h>

#include "platform/upper_case.h"

namespace platform {

std::u16string upperCase(std::u16string text) {
  if (!text.empty()) {
    CharUpperBuffW(reinterpret_cast<WCHAR*>(&text[0]), static_cast<DWORD>(text.size()));
  }
  return text;
}

}  // namespace platform
