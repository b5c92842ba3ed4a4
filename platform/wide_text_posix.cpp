#include <iconv.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "base/utf8.h"
#include "platform/wide_text.h"

namespace platform {
namespace {

// `bytes` of Windows code page `codePage` through the system's converter of the
// same name; false when it has none or a byte sequence is invalid.
bool fromCodePage(uint32_t codePage, const std::string& bytes, std::u16string* out) {
  char name[16];
  snprintf(name, sizeof name, "CP%u", static_cast<unsigned>(codePage));
  iconv_t converter = iconv_open("UTF-16LE", name);
  if (converter == reinterpret_cast<iconv_t>(-1)) return false;
  std::string wide(bytes.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  char* to = &wide[0];
  size_t toLeft = wide.size();
  bool done = iconv(converter, &in, &inLeft, &to, &toLeft) != static_cast<size_t>(-1) &&
              iconv(converter, nullptr, nullptr, &to, &toLeft) != static_cast<size_t>(-1);
  iconv_close(converter);
  if (!done) return false;
  size_t units = (wide.size() - toLeft) / 2;
  out->resize(units);
  for (size_t i = 0; i < units; ++i) {
    (*out)[i] = static_cast<char16_t>(static_cast<unsigned char>(wide[2 * i]) |
                                      static_cast<unsigned char>(wide[2 * i + 1]) << 8);
  }
  return true;
}

}  // namespace

// Here names are bytes: code page 0 maps each byte to the character of that
// number, so every name converts; 65001 is strict UTF-8; any other goes
// through the system's converter, as Windows would take it.
bool widen(const char* text, uint32_t codePage, char16_t* out, size_t room) {
  std::u16string wide;
  std::string bytes(text);
  if (codePage == 0) {
    for (char c : bytes) wide += static_cast<unsigned char>(c);
  } else if (!(codePage == 65001 ? decodeUtf8(bytes, &wide)
                                 : fromCodePage(codePage, bytes, &wide))) {
    return false;
  }
  if (wide.size() >= room) return false;
  memcpy(out, wide.c_str(), (wide.size() + 1) * sizeof(char16_t));
  return true;
}

}  // namespace platform
