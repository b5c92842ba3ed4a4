/*
 * Lists folders by reading all matches at once and sorting them by UTF-8 name before any is handed
 * out. A wildcard search keeps its list in a heap-allocated Search whose address is the handle:
 * searchStart gives the first entry, searchNext the following ones, and searchEnd frees it, also
 * after searchNext has returned false. listFolder sends the same collect straight into the
 * caller's vector and needs no handle.
 */
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "platform/folder_search.h"

namespace platform {
namespace {

struct Search {
  std::vector<FolderEntry> entries;
  size_t next = 0;
};

const WCHAR* wide(const std::u16string& text) {
  return reinterpret_cast<const WCHAR*>(text.c_str());
}

int64_t secondsOf(const FILETIME& time) {
  constexpr int64_t UnitsFrom1601To1970 = 116444736000000000LL;
  int64_t units =
      static_cast<int64_t>(static_cast<uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime) -
      UnitsFrom1601To1970;
  // Rounds down before 1970 too: -1 unit gives -1 second, where plain division would give 0.
  return units >= 0 ? units / 10000000 : -((-units + 9999999) / 10000000);
}

// A link to a file shows the link's own size and times: they are asked of
// what it points to; false when that is missing.
bool followLink(const std::u16string& path, FolderEntry* out) {
  // Access 0 is enough to read the file's information, and without FILE_FLAG_OPEN_REPARSE_POINT
  // the open goes through the link to its target.
  HANDLE file = CreateFileW(wide(path), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  bool known = GetFileInformationByHandle(file, &info) != FALSE;
  CloseHandle(file);
  if (!known) return false;
  // The reparse bit has the same value as FolderLinkAttribute, 0x400; left in, it would mark a
  // file as a folder link.
  out->attributes = info.dwFileAttributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_REPARSE_POINT);
  out->written = secondsOf(info.ftLastWriteTime);
  out->size = static_cast<uint64_t>(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
  return true;
}

// Every match of `pattern` beside `folder` (the pattern's own folder part),
// sorted; "." and ".." only when `dots` (a search that finds only folders tells so).
bool collect(const std::u16string& pattern, const std::u16string& folder, bool dots,
             std::vector<FolderEntry>* out) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(wide(pattern), &found);
  // No match counts as success with nothing added; other errors, such as a missing folder, are
  // failures.
  if (search == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
  do {
    std::u16string name(reinterpret_cast<const char16_t*>(found.cFileName));
    // In a do-while, continue still runs the condition, so the search moves on to the next entry.
    if (!dots && (name == u"." || name == u"..")) continue;
    FolderEntry entry;
    entry.name = encodeUtf8(name);
    entry.attributes = found.dwFileAttributes;
    entry.written = secondsOf(found.ftLastWriteTime);
    entry.size = static_cast<uint64_t>(found.nFileSizeHigh) << 32 | found.nFileSizeLow;
    if (entry.attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
      if (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) {
        entry.attributes |= FolderLinkAttribute;
      } else if (!followLink(folder + name, &entry)) {
        continue;
      }
    }
    out->push_back(entry);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  std::sort(out->begin(), out->end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return true;
}

std::u16string folderPart(const std::u16string& path) {
  size_t slash = path.find_last_of(u"\\/:");
  // The separator is kept so that a name can be appended directly: "C:\a\*.txt" gives "C:\a\",
  // "C:*.txt" gives "C:" and "*.txt" gives nothing.
  return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
}

}  // namespace

const bool FoldersRepeatUnmarked = false;

intptr_t searchStart(const char* pattern, FolderEntry* first) {
  std::u16string widePattern;
  if (!decodeUtf8(pattern, &widePattern)) return NoSearch;
  auto* search = new Search;
  // The result can be ignored: a failed search and one without a match both leave the entries
  // empty.
  collect(widePattern, folderPart(widePattern), true, &search->entries);
  if (search->entries.empty()) {
    delete search;
    return NoSearch;
  }
  *first = search->entries[search->next++];
  return reinterpret_cast<intptr_t>(search);
}

bool searchNext(intptr_t handle, FolderEntry* next) {
  Search& search = *reinterpret_cast<Search*>(handle);
  if (search.next >= search.entries.size()) return false;
  *next = search.entries[search.next++];
  return true;
}

void searchEnd(intptr_t search) { delete reinterpret_cast<Search*>(search); }

bool listFolder(const std::string& folder, std::vector<FolderEntry>* out) {
  std::u16string wideFolder;
  if (!decodeUtf8(folder, &wideFolder)) return false;
  out->clear();
  // An empty `folder` makes the pattern "*", which lists the current folder.
  return collect(wideFolder + u"*", wideFolder, false, out);
}

}  // namespace platform
