#include <string>

#include "base/utf8.h"
#include "base/utf8_step.h"
#include "base/windows_1252.h"
#include "platform/wide_text.h"

namespace platform {

// Without a Windows ANSI code page, code page 0 is taken as Windows-1252.
bool widen(const char* text, uint32_t codePage, char16_t* out, size_t room) {
  if (codePage == Utf8CodePage) return widenUtf8(text, out, room);
  if (codePage != 0) return false;
  size_t at = 0;
  for (; text[at]; ++at) {
    if (at + 1 >= room) return false;
    out[at] = fromWindows1252(static_cast<unsigned char>(text[at]));
  }
  if (at >= room) return false;
  out[at] = 0;
  return true;
}

bool narrow(const char16_t* text, uint32_t codePage, char* out, size_t room) {
  std::string bytes = encodeUtf8(text);
  for (char c : bytes) {
    if (codePage != Utf8CodePage && static_cast<unsigned char>(c) >= 0x80) return false;
  }
  if (bytes.size() >= room) return false;
  bytes.copy(out, bytes.size());
  out[bytes.size()] = '\0';
  return true;
}

}  // namespace platform
