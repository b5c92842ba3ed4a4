#include "builder/description/folder_values.h"

#include <ctype.h>

#include "builder/description/doc_installer.h"
#include "common/entry_rules.h"

namespace {

// Characters no Windows path may hold; ":" is allowed only after a drive letter.
bool refusedInPath(const std::string& folder, size_t at) {
  if (refusedInAnyPath(folder[at])) return true;
  return folder[at] == ':' && !(at == 1 && isalpha(static_cast<unsigned char>(folder[0])));
}

void collect(const NodeList& nodes, std::vector<FolderProblem>* out) {
  for (size_t i = 0; i < nodes.size(); ++i) {
    const ElementNode& node = nodes[i];
    bool isFolder = node.row && (node.row->code == Token::InstallerExtract ||
                                 node.row->code == Token::FileExtract);
    if (isFolder) {
      if (const char* fault = folderFault(node.value)) out->push_back({fault, node.value});
    }
    collect(node.children, out);
  }
}

}  // namespace

const char* folderFault(const std::string& folder) {
  if (folder.empty()) return nullptr;
  for (size_t i = 0; i < folder.size(); ++i) {
    if (refusedInPath(folder, i)) return "Folder holds a character Windows refuses in a path";
  }
  char last = folder.back();
  if (last != '\\' && last != '/') return "Folder does not end with a back slash";
  return nullptr;
}

std::vector<FolderProblem> folderProblems() {
  std::vector<FolderProblem> problems;
  collect(docInstaller.root, &problems);
  return problems;
}
