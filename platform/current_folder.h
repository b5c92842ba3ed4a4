// The process's current folder, which a scripted build moves into the folder
// of its description file while it reads and builds it.
#pragma once

#include <string>

namespace platform {

/// The current folder; empty when the system does not tell it.
std::string currentFolder();

/// Makes `path` the current folder; false when it cannot.
bool enterFolder(const std::string& path);

}  // namespace platform
