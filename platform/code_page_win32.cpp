#include <windows.h>

#include "base/utf8.h"
#include "platform/code_page.h"

namespace platform {
namespace {

bool decodeCodePage(uint32_t codePage, const std::string& bytes, std::u16string* out) {
  out->clear();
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

bool decodeAnsi(const std::string& text, std::u16string* out) {
  return decodeCodePage(CP_ACP, text, out);
}

std::string programTextToUtf8(const std::string& text) {
  std::u16string wide;
  return decodeCodePage(CP_ACP, text, &wide) ? encodeUtf8(wide) : text;
}

std::string utf8ToProgramText(const std::string& text) {
  std::u16string wide;
  if (text.empty() || !decodeUtf8(text, &wide)) return text;
  const WCHAR* units = reinterpret_cast<const WCHAR*>(wide.data());
  int count = static_cast<int>(wide.size());
  int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, units, count, nullptr, 0, "?", nullptr);
  if (n <= 0) return text;
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, units, count, &out[0], n, "?", nullptr);
  return out;
}

}  // namespace platform
