#include <io.h>
#include <string.h>

#include "platform/folder_search.h"

namespace platform {
namespace {

void fill(const __finddata64_t& found, FolderEntry* out) {
  out->attributes = found.attrib;
  out->created = found.time_create;
  out->accessed = found.time_access;
  out->written = found.time_write;
  out->size = static_cast<uint64_t>(found.size);
  static_assert(sizeof out->name == sizeof found.name, "same name room");
  memcpy(out->name, found.name, sizeof out->name);
}

}  // namespace

intptr_t searchStart(const char* pattern, FolderEntry* first) {
  __finddata64_t found;
  intptr_t search = _findfirst64(pattern, &found);
  if (search == -1) return NoSearch;
  fill(found, first);
  return search;
}

bool searchNext(intptr_t search, FolderEntry* next) {
  __finddata64_t found;
  if (_findnext64(search, &found) != 0) return false;
  fill(found, next);
  return true;
}

void searchEnd(intptr_t search) { _findclose(search); }

}  // namespace platform
