// The builder's wildcard expansion over one folder: the files a source pattern
// names, folders skipped. Failures are recorded in the reporter it was made with.
#pragma once

#include <stdint.h>

#include "common/reporter.h"
#include "common/text.h"
#include "platform/folder_search.h"

class FileSearch {
 public:
  /// Records its failures in `report`.
  explicit FileSearch(Reporter& report) : report_(report) {}
  FileSearch(const FileSearch&) = delete;
  FileSearch& operator=(const FileSearch&) = delete;
  /// Ends a search left open.
  ~FileSearch();

  /// Starts a wildcard search; the first matching file's path lands in `fileName`.
  /// False, with "File not found ", "Directory empty " or "Error split path"
  /// recorded, when there is none; false without a message for a plain path.
  bool findFirst(const char* pattern);
  /// The next matching file into `fileName`; false (nothing recorded) at the end.
  bool findNext();

  Text fileName;
  intptr_t findHandle = platform::NoSearch;
  platform::FolderEntry findData = {};

 private:
  Reporter& report_;
};

/// True when the file name or extension of `path` holds "*" or "?".
bool hasWildcards(const char* path);
