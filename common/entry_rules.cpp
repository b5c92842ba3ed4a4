#include "common/entry_rules.h"

#include <string.h>

bool fieldTerminated(const char* field, size_t room) {
  return memchr(field, '\0', room) != nullptr;
}
