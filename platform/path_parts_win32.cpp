#include <stdlib.h>

#include "platform/path_parts.h"

namespace platform {

bool splitPath(const char* path, PathParts* parts) {
  return _splitpath_s(path, parts->drive, sizeof parts->drive, parts->folder, sizeof parts->folder,
                      parts->name, sizeof parts->name, parts->extension,
                      sizeof parts->extension) == 0;
}

}  // namespace platform
