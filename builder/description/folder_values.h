// Folder values as Windows takes them. The stub joins a folder and a file name
// with nothing between, so a folder must be empty or end in a separator, and
// it must hold only characters Windows accepts in a path.
#pragma once

#include <string>
#include <vector>

/// Null when `folder` is fit; otherwise the message that names its fault.
const char* folderFault(const std::string& folder);

struct FolderProblem {
  const char* fault;
  std::string folder;
};

/// The unfit folder values of the run's description ("extract" of the
/// installer and of every file), in the order of the description.
std::vector<FolderProblem> folderProblems();
