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

bool narrow(const char16_t* text, uint32_t codePage, char* out, size_t room) {
  if (room == 0 || room > 0x7FFFFFFF) return false;
  BOOL lacking = FALSE;
  bool ansi = codePage != Utf8CodePage;
  int n = WideCharToMultiByte(ansi ? CP_ACP : CP_UTF8, 0, reinterpret_cast<const WCHAR*>(text), -1,
                              out, static_cast<int>(room), nullptr, ansi ? &lacking : nullptr);
  return n > 0 && !lacking;
}

}  // namespace platform
