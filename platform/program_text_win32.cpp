/*
 * Goes through UTF-16 to the ANSI code page, and returns the text as given when it cannot be
 * decoded or measured.
 */
#include <windows.h>

#include "base/utf8.h"
#include "platform/program_text.h"

namespace platform {

std::string utf8ToProgramText(const std::string& text) {
  std::u16string wide;
  if (text.empty() || !decodeUtf8(text, &wide)) return text;
  const WCHAR* units = reinterpret_cast<const WCHAR*>(wide.data());
  int count = static_cast<int>(wide.size());
  // Only counts the bytes; with a length passed in, no terminator is among them.
  int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, units, count, nullptr, 0, "?", nullptr);
  if (n <= 0) return text;
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, units, count, &out[0], n, "?", nullptr);
  return out;
}

}  // namespace platform
