/*
 * Moves texts between the ANSI code page and UTF-8 by way of UTF-16. A text that cannot be
 * converted comes back unchanged instead of as an error, and saving checks its result by loading
 * it again.
 */
#include <windows.h>

#include "base/utf8.h"
#include "platform/code_page.h"

namespace platform {
namespace {

bool decodeCodePage(uint32_t codePage, const std::string& bytes, std::u16string* out) {
  out->clear();
  // The conversion call fails on a length of 0, so an empty text counts as converted if the code
  // page exists.
  if (bytes.empty()) return IsValidCodePage(codePage) != 0;
  int n = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(),
                              static_cast<int>(bytes.size()), nullptr, 0);
  if (n <= 0) return false;
  out->resize(static_cast<size_t>(n));
  return MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(),
                             static_cast<int>(bytes.size()), reinterpret_cast<WCHAR*>(&(*out)[0]),
                             n) == n;
}

}  // namespace

std::string programTextToUtf8(const std::string& text) {
  std::u16string wide;
  return decodeCodePage(CP_ACP, text, &wide) ? encodeUtf8(wide) : text;
}

std::string savedTextToUtf8(const std::string& text) {
  return isUtf8(text) ? text : programTextToUtf8(text);
}

std::string utf8ToSavedText(const std::string& text) {
  std::u16string wide;
  if (text.empty() || !decodeUtf8(text, &wide)) return text;
  const WCHAR* units = reinterpret_cast<const WCHAR*>(wide.data());
  int count = static_cast<int>(wide.size());
  BOOL lost = FALSE;
  int n =
      WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, units, count, nullptr, 0, nullptr, &lost);
  // With best-fit look-alikes switched off, a character without an exact ANSI form sets `lost`.
  if (n <= 0 || lost) return text;
  std::string out(static_cast<size_t>(n), '\0');
  // In code page 1252 the text "Ã©" becomes the bytes C3 A9, which load as "é"; the comparison
  // then fails and the UTF-8 text is kept.
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, units, count, &out[0], n, nullptr, &lost);
  // An ANSI form that happens to read as UTF-8 would open as other characters.
  return lost || savedTextToUtf8(out) != text ? text : out;
}

}  // namespace platform
