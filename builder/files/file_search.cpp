/*
 * Turns a wildcard pattern into one file path at a time. findFirst opens the platform search and
 * skips to the first entry that is not a folder; findNext continues from there. The search yields
 * bare names, so each is joined to the drive and folder of the pattern or of the previous result.
 * Whenever a call fails after opening the search, it closes the handle and resets it to NoSearch,
 * which findNext and the destructor test.
 */
#include "builder/files/file_search.h"

#include <string.h>

#include "common/messages.h"
#include "platform/path_parts.h"

namespace {

bool holdsWildcard(const char* part) { return strpbrk(part, "*?") != nullptr; }

// Drive and folder of `path` followed by `name`; false when it does not fit.
bool besideOf(const char* path, const char* name, Text* out) {
  platform::PathParts parts;
  if (!platform::splitPath(path, &parts)) return false;
  out->assign(parts.drive);
  out->append(parts.folder);
  out->append(name);
  return true;
}

}  // namespace

bool hasWildcards(const char* path) {
  platform::PathParts parts;
  if (!platform::splitPath(path, &parts)) return false;
  return holdsWildcard(parts.name) || holdsWildcard(parts.extension);
}

FileSearch::~FileSearch() {
  if (findHandle != platform::NoSearch) platform::searchEnd(findHandle);
}

bool FileSearch::findFirst(const char* pattern) {
  if (!hasWildcards(pattern)) {
    fileName.clear();
    return false;
  }
  // Until a file is found, `fileName` holds the pattern, also after a failure.
  fileName.assign(pattern);
  findHandle = platform::searchStart(pattern, &findData);
  if (findHandle == platform::NoSearch) {
    report_.setError(msg::FileNotFound, pattern);
    return false;
  }
  // Something matched; if the search ends within this loop, only folders did.
  while (findData.attributes & platform::FolderAttribute) {
    if (!platform::searchNext(findHandle, &findData)) {
      platform::searchEnd(findHandle);
      findHandle = platform::NoSearch;
      report_.setError(msg::DirectoryEmpty, pattern);
      return false;
    }
  }
  Text path;
  if (!besideOf(pattern, findData.name.c_str(), &path)) {
    platform::searchEnd(findHandle);
    findHandle = platform::NoSearch;
    report_.setError(msg::ErrorSplitPath, pattern);
    return false;
  }
  fileName = path;
  return true;
}

bool FileSearch::findNext() {
  if (findHandle == platform::NoSearch) return false;
  do {
    if (!platform::searchNext(findHandle, &findData)) {
      platform::searchEnd(findHandle);
      findHandle = platform::NoSearch;
      return false;
    }
  } while (findData.attributes & platform::FolderAttribute);
  Text path;
  // The folder comes from the last result, so callers must leave `fileName` alone between calls.
  if (!besideOf(fileName.c_str(), findData.name.c_str(), &path)) {
    platform::searchEnd(findHandle);
    findHandle = platform::NoSearch;
    return false;
  }
  fileName = path;
  return true;
}
