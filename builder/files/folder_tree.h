// The files below a folder named as a source: the whole tree, depth first,
// each level in byte order of its UTF-8 names, so that both builders list one
// tree alike. Links to files are taken as the files; links to folders are not
// entered, nor is a folder met before (a mount of one of its own ancestors),
// nor one whose path already leaves no room for a file in an entry.
#pragma once

#include <string>
#include <vector>

#include "platform/folder_search.h"

struct TreeFile {
  std::string path;    // the source: the named folder's path and the levels below it
  std::string folder;  // the levels between, each followed by "\"
  platform::FolderEntry found;
};

struct TreeWalk {
  std::vector<TreeFile> files;
  /// Folders left unlisted: they could not be read, or their path is too long.
  std::vector<std::string> unread;
  std::vector<std::string> tooLong;
};

/// True when `path` names a folder (a link to one too).
bool isFolderSource(const std::string& path);

/// Walks the tree below the folder `top` (with or without its final separator).
TreeWalk walkTree(const std::string& top);
