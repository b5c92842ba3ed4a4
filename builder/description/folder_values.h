// Folder values as Windows takes them. Every build refuses a folder Windows
// would refuse, by the entry rules the stub judges by; `sfxbuild FILE` also
// asks that it be empty or end in a separator, since the stub joins a folder
// and a file name with nothing between.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

class Description;

/// Null when Windows takes `folder`; otherwise the message that names its fault.
const char* windowsFolderFault(const std::string& folder);

/// windowsFolderFault, then the separator at the end.
const char* folderFault(const std::string& folder);
extern const char FolderWithoutBackSlash[];  // folderFault's text for that last

using FolderJudge = const char* (*)(const std::string& folder);

struct FolderProblem {
  const char* fault;
  std::string folder;
  uint32_t line;  // the value's line in a scripted build's file
};

/// The folder values of `doc` ("extract" of the installer and of every file)
/// that `judge` finds unfit, in the order of the description.
std::vector<FolderProblem> folderProblems(const Description& doc, FolderJudge judge);
