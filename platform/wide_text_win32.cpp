#include <windows.h>

#include "base/utf8_step.h"
#include "platform/wide_text.h"

namespace platform {

bool widen(const char* text, uint32_t codePage, char16_t* out, size_t room) {
  if (codePage == Utf8CodePage) return widenUtf8(text, out, room);
  if (codePage != 0 || room == 0 || room > 0x7FFFFFFF) return false;
  return MultiByteToWideChar(CP_ACP, 0, text, -1, reinterpret_cast<WCHAR*>(out),
                             static_cast<int>(room)) > 0;
}

}  // namespace platform
