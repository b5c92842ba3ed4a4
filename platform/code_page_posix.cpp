#include <errno.h>
#include <iconv.h>
#include <stdio.h>

#include "platform/code_page.h"

namespace platform {

uint32_t namesCodePage() { return 65001; }

// Paths and texts are bytes here: there is no ANSI code page to fall back on.
bool decodeAnsi(const std::string&, std::u16string*) { return false; }

bool decodeCodePage(uint32_t codePage, const std::string& bytes, std::u16string* out) {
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

std::string programTextToUtf8(const std::string& text) { return text; }

std::string utf8ToProgramText(const std::string& text) { return text; }

}  // namespace platform
