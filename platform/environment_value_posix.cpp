#include <stdlib.h>

#include <string>

#include "base/utf8.h"
#include "platform/environment_value.h"
#include "platform/wide_text.h"

namespace platform {

// Names as written: the tests set them so.
bool environmentValue(const char16_t* name, char16_t* out, uint32_t room) {
  const char* value = getenv(encodeUtf8(name).c_str());
  return value && *value && widen(value, Utf8CodePage, out, room);
}

}  // namespace platform
