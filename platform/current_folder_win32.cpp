#include <direct.h>

#include "platform/current_folder.h"

namespace platform {

std::string currentFolder() {
  char path[260];
  return _getcwd(path, sizeof path) ? std::string(path) : std::string();
}

bool enterFolder(const std::string& path) { return _chdir(path.c_str()) == 0; }

}  // namespace platform
