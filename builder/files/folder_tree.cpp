/*
 * Collects a folder's files by recursion into one result. Each call carries two forms of its
 * place: the real path to open, and the levels below the top joined by backslashes on every
 * platform. A folder that is too long or unreadable is noted and the walk goes on with its
 * siblings.
 */
#include "builder/files/folder_tree.h"

#include <set>
#include <utility>

#include "common/format/package_format.h"
#include "platform/file_identity.h"
#include "platform/file_status.h"
#include "platform/path_parts.h"

namespace {

using Identity = std::pair<uint64_t, uint64_t>;

struct Walker {
  TreeWalk walk;
  std::set<Identity> entered;

  // Lists `path` (ending with its separator), whose levels below the top are
  // `folder`, and goes down into its folders in place.
  void enter(const std::string& path, const std::string& folder) {
    if (path.size() >= PathRoom) {
      walk.tooLong.push_back(path);
      return;
    }
    platform::FileIdentity identity;
    // Recorded before the folder is listed, so a mount of an ancestor is recognised on the way
    // down and the recursion ends.
    if (platform::FoldersRepeatUnmarked && platform::queryIdentity(path.c_str(), &identity) &&
        !entered.insert({identity.volume, identity.index}).second) {
      return;
    }
    std::vector<platform::FolderEntry> entries;
    if (!platform::listFolder(path, &entries)) {
      walk.unread.push_back(path);
      return;
    }
    for (platform::FolderEntry& entry : entries) {
      if (entry.attributes & platform::FolderAttribute) {
        if (entry.attributes & platform::FolderLinkAttribute) continue;
        enter(path + entry.name + platform::LevelSeparator, folder + entry.name + '\\');
      } else {
        // Braces are evaluated in order, so the name is read before the entry is moved.
        walk.files.push_back({path + entry.name, folder, std::move(entry)});
      }
    }
  }
};

}  // namespace

bool isFolderSource(const std::string& path) {
  uint32_t attributes = platform::queryAttributes(path.c_str());
  // The failure value has every bit set, the folder bit included, so it is ruled out first.
  return attributes != 0xFFFFFFFFu && (attributes & platform::FolderAttribute) != 0;
}

TreeWalk walkTree(const std::string& top) {
  Walker walker;
  std::string path = top;
  // An empty path stays empty, as a separator alone would name the root.
  if (!path.empty() && !platform::isLevelSeparator(path.back())) path += platform::LevelSeparator;
  walker.enter(path, std::string());
  return std::move(walker.walk);
}
