#include <windows.h>

#include "platform/code_page.h"

namespace platform {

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

bool toProgramText(const std::u16string& text, std::string* out) {
  out->clear();
  if (text.empty()) return true;
  const WCHAR* wide = reinterpret_cast<const WCHAR*>(text.data());
  int units = static_cast<int>(text.size());
  BOOL lost = FALSE;
  int n =
      WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, units, nullptr, 0, nullptr, &lost);
  if (n <= 0 || lost) return false;
  out->resize(static_cast<size_t>(n));
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, units, &(*out)[0], n, nullptr, &lost);
  return !lost;
}

}  // namespace platform
