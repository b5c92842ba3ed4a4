/*
 * Reads standard input byte by byte and turns a typed line from the OEM code page into UTF-8 by
 * way of UTF-16.
 */
#include <stdio.h>
#include <windows.h>

#include "base/utf8.h"
#include "platform/console_input.h"

namespace platform {

bool readInputByte(char* c) {
  int read = fgetc(stdin);
  if (read == EOF) return false;
  *c = static_cast<char>(read);
  return true;
}

std::string typedToUtf8(const std::string& line) {
  int length = static_cast<int>(line.size());
  int n = MultiByteToWideChar(CP_OEMCP, 0, line.data(), length, nullptr, 0);
  // An empty line ends here too, as the call fails on a length of 0.
  if (n <= 0) return line;
  std::u16string wide(static_cast<size_t>(n), u'\0');
  MultiByteToWideChar(CP_OEMCP, 0, line.data(), length, reinterpret_cast<WCHAR*>(&wide[0]), n);
  return encodeUtf8(wide);
}

}  // namespace platform
