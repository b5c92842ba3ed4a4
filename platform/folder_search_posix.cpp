#include <dirent.h>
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
      if (matches(wanted, item->d_name)) search->names.push_back(item->d_name);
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
