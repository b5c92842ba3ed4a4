/*
 * Splits and joins paths as text, without asking the file system. The folder part keeps its slash,
 * so the parts put together give the path again and joinedPath adds no second one.
 */
#include <string.h>

#include "platform/path_parts.h"

namespace platform {
namespace {

bool copyPart(char* to, size_t room, const char* from, size_t n) {
  // The terminator needs a byte too: 255 characters fit a field of 256, 256 do not.
  if (n >= room) return false;
  memcpy(to, from, n);
  to[n] = '\0';
  return true;
}

}  // namespace

bool splitPath(const char* path, PathParts* parts) {
  memset(parts, 0, sizeof *parts);
  const char* slash = strrchr(path, '/');
  const char* base = slash ? slash + 1 : path;
  // Searched after the last slash, so that "a.b/c" has no extension; "x.tar.gz" gives "x.tar" and
  // ".gz", and ".profile" is all extension.
  const char* dot = strrchr(base, '.');
  const char* end = path + strlen(path);
  if (!dot) dot = end;
  return copyPart(parts->folder, sizeof parts->folder, path, base - path) &&
         copyPart(parts->name, sizeof parts->name, base, dot - base) &&
         copyPart(parts->extension, sizeof parts->extension, dot, end - dot);
}

const char LevelSeparator = '/';

bool isLevelSeparator(char c) { return c == '/'; }

// No name on Windows holds a back slash, so a source of one could never be packed.
std::string sourcePath(const std::string& path) {
  std::string out = path;
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

std::string joinedPath(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

}  // namespace platform
