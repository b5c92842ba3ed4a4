#include <dirent.h>
#include <fnmatch.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/file_status.h"
#include "platform/folder_search.h"

namespace platform {
namespace {

struct Search {
  std::string folder;  // with its trailing "/", or empty
  std::vector<std::string> names;
  size_t next = 0;
};

bool fill(Search& search, FolderEntry* out) {
  while (search.next < search.names.size()) {
    const std::string& name = search.names[search.next++];
    FileStatus status;
    std::string path = search.folder + name;
    if (queryStatus(path.c_str(), &status) != 0 || name.size() >= sizeof out->name) continue;
    memset(out, 0, sizeof *out);
    out->attributes = status.attributes;
    out->created = out->accessed = out->written = status.modified;
    out->size = status.size;
    memcpy(out->name, name.c_str(), name.size() + 1);
    return true;
  }
  return false;
}

}  // namespace

intptr_t searchStart(const char* pattern, FolderEntry* first) {
  const char* slash = strrchr(pattern, '/');
  auto* search = new Search;
  search->folder.assign(pattern, slash ? slash + 1 - pattern : 0);
  const char* wanted = slash ? slash + 1 : pattern;
  DIR* dir = opendir(search->folder.empty() ? "." : search->folder.c_str());
  if (dir) {
    while (dirent* item = readdir(dir)) {
      if (fnmatch(wanted, item->d_name, 0) == 0) search->names.push_back(item->d_name);
    }
    closedir(dir);
  }
  std::sort(search->names.begin(), search->names.end());
  if (!fill(*search, first)) {
    delete search;
    return NoSearch;
  }
  return reinterpret_cast<intptr_t>(search);
}

bool searchNext(intptr_t search, FolderEntry* next) {
  return fill(*reinterpret_cast<Search*>(search), next);
}

void searchEnd(intptr_t search) { delete reinterpret_cast<Search*>(search); }

}  // namespace platform
