#include "common/entry_rules.h"

#include <string.h>

bool fieldTerminated(const char* field, size_t room) {
  return memchr(field, '\0', room) != nullptr;
}

bool entryIntact(const FileEntry& entry) {
  return fieldTerminated(entry.name, PathRoom) && bareEntryName(entry.name) &&
         fieldTerminated(entry.folder, PathRoom) && storableTime(entry.modified);
}
