#include <dirent.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/file_status.h"
#include "platform/folder_search.h"

namespace platform {
namespace {

struct Name {
  std::string name;
  bool link;  // or perhaps one: the folder's entry does not tell
  bool operator<(const Name& o) const { return name < o.name; }
};

struct Search {
  std::string folder;  // with its trailing "/", or empty
  std::vector<Name> names;
  size_t next = 0;
};

// One character of a UTF-8 name: a lead byte with its continuation bytes.
size_t characterLength(const std::string& text, size_t at) {
  size_t end = at + 1;
  while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  return end - at;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameCharacter(const std::string& a, size_t at, size_t length, const std::string& b,
                   size_t bt) {
  if (characterLength(b, bt) != length) return false;
  for (size_t i = 0; i < length; ++i) {
    if (lower(a[at + i]) != lower(b[bt + i])) return false;
  }
  return true;
}

// Matching as Windows does, so that one pattern lists the same files on both
// builders: "*" any run of characters, "?" one character, nothing else
// special, case ignored; dots and stars left over at the pattern's end match
// nothing, so "*.*" also takes names without a dot.
bool matches(const std::string& pattern, const std::string& name) {
  size_t p = 0, n = 0;
  size_t star = std::string::npos, resume = 0;
  while (n < name.size()) {
    size_t length = characterLength(name, n);
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || sameCharacter(name, n, length, pattern, p))) {
      p += pattern[p] == '?' ? 1 : length;
      n += length;
    } else if (star != std::string::npos) {
      p = star + 1;
      resume += characterLength(name, resume);
      n = resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && (pattern[p] == '*' || pattern[p] == '.')) ++p;
  return p == pattern.size();
}

// The names of `folder` that `wanted` matches, sorted; all but "." and ".."
// when it is null. A pattern may match those two, as on Windows: a search that
// finds only folders tells so.
bool readNames(const std::string& folder, const char* wanted, std::vector<Name>* out) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return false;
  while (dirent* item = readdir(dir)) {
    const char* name = item->d_name;
    if (wanted ? !matches(wanted, name) : strcmp(name, ".") == 0 || strcmp(name, "..") == 0) {
      continue;
    }
    out->push_back({name, item->d_type == DT_LNK || item->d_type == DT_UNKNOWN});
  }
  closedir(dir);
  std::sort(out->begin(), out->end());
  return true;
}

// What `name` in `folder` is, through a link; false for a link to nothing.
bool describe(const std::string& folder, const Name& name, FolderEntry* out) {
  std::string path = folder + name.name;
  FileStatus status;
  if (queryStatus(path.c_str(), &status) != 0) return false;
  out->attributes = status.attributes;
  out->written = status.modified;
  out->size = status.size;
  out->name = name.name;
  struct stat own;
  if (status.isFolder && name.link && lstat(path.c_str(), &own) == 0 && S_ISLNK(own.st_mode)) {
    out->attributes |= FolderLinkAttribute;
  }
  return true;
}

bool fill(Search& search, FolderEntry* out) {
  while (search.next < search.names.size()) {
    if (describe(search.folder, search.names[search.next++], out)) return true;
  }
  return false;
}

}  // namespace

const bool FoldersRepeatUnmarked = true;

intptr_t searchStart(const char* pattern, FolderEntry* first) {
  const char* slash = strrchr(pattern, '/');
  auto* search = new Search;
  search->folder.assign(pattern, slash ? slash + 1 - pattern : 0);
  readNames(search->folder, slash ? slash + 1 : pattern, &search->names);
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

bool listFolder(const std::string& folder, std::vector<FolderEntry>* out) {
  std::vector<Name> names;
  if (!readNames(folder, nullptr, &names)) return false;
  out->clear();
  out->reserve(names.size());
  FolderEntry entry;
  for (const Name& name : names) {
    if (describe(folder, name, &entry)) out->push_back(entry);
  }
  return true;
}

}  // namespace platform
