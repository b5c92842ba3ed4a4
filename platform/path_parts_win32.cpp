/*
 * Works on the path's text, with both slashes as separators and a drive's colon as a possible end
 * of the folder part. What folderOf returns can therefore go into joinedPath as it is.
 */
#include <stdlib.h>

#include "platform/path_parts.h"

namespace platform {

bool splitPath(const char* path, PathParts* parts) {
  return _splitpath_s(path, parts->drive, sizeof parts->drive, parts->folder, sizeof parts->folder,
                      parts->name, sizeof parts->name, parts->extension,
                      sizeof parts->extension) == 0;
}

const char LevelSeparator = '\\';

bool isLevelSeparator(char c) { return c == '\\' || c == '/'; }

std::string sourcePath(const std::string& path) { return path; }

std::string folderOf(const std::string& path) {
  size_t slash = path.find_last_of("\\/:");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool isAbsolutePath(const std::string& path) {
  if (!path.empty() && (path[0] == '\\' || path[0] == '/')) return true;
  return path.size() >= 2 && path[1] == ':';
}

std::string joinedPath(const std::string& folder, const std::string& name) {
  // A separator after a bare drive would change the place: "C:" and "a" make "C:a", in that
  // drive's current folder, not "C:\a" at its root.
  if (folder.empty() || folder.back() == '\\' || folder.back() == '/' || folder.back() == ':') {
    return folder + name;
  }
  return folder + "\\" + name;
}

}  // namespace platform
