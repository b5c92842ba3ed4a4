#include <windows.h>

#include "platform/wide_text.h"

namespace platform {

bool widen(const char* text, uint32_t codePage, char16_t* out, size_t room) {
  if (room == 0 || room > 0x7FFFFFFF) return false;
  DWORD flags = codePage == 0 ? 0 : MB_ERR_INVALID_CHARS;
  UINT from = codePage == 0 ? CP_ACP : codePage;
  return MultiByteToWideChar(from, flags, text, -1, reinterpret_cast<WCHAR*>(out),
                             static_cast<int>(room)) > 0;
}

}  // namespace platform
