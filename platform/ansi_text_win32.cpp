/*
 * Sizes the UTF-16 string with a first MultiByteToWideChar call and fills it with a second.
 */
#include <windows.h>

#include "platform/ansi_text.h"

namespace platform {

bool decodeAnsi(const std::string& text, std::u16string* out) {
  if (text.size() > 0x7FFFFFFF) return false;
  int length = static_cast<int>(text.size());
  // MultiByteToWideChar fails on a length of 0, yet an empty text does convert.
  if (length == 0) {
    out->clear();
    return true;
  }
  int units = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
  if (units <= 0) return false;
  out->assign(static_cast<size_t>(units), u'\0');
  return MultiByteToWideChar(CP_ACP, 0, text.data(), length, reinterpret_cast<WCHAR*>(&(*out)[0]),
                             units) == units;
}

}  // namespace platform
