#include <string.h>

#include <string>

#include "common/utf8.h"
#include "platform/wide_text.h"

namespace platform {

// Here names are bytes: code page 0 maps each byte to the character of that
// number, so every name converts; 65001 is strict UTF-8; no other is known.
bool widen(const char* text, uint32_t codePage, char16_t* out, size_t room) {
  std::u16string wide;
  size_t length = strlen(text);
  if (codePage == 0) {
    for (size_t i = 0; i < length; ++i) wide += static_cast<unsigned char>(text[i]);
  } else if (codePage != 65001 || !decodeUtf8(std::string(text, length), &wide)) {
    return false;
  }
  if (wide.size() >= room) return false;
  memcpy(out, wide.c_str(), (wide.size() + 1) * sizeof(char16_t));
  return true;
}

}  // namespace platform
