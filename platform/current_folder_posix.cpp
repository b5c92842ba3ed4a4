/*
 * Wraps getcwd and chdir, reporting failure as an empty string or as false.
 */
#include <limits.h>
#include <unistd.h>

#include "platform/current_folder.h"

namespace platform {

std::string currentFolder() {
  char path[PATH_MAX];
  return getcwd(path, sizeof path) ? std::string(path) : std::string();
}

bool enterFolder(const std::string& path) { return chdir(path.c_str()) == 0; }

}  // namespace platform
