#include "builder/description/folder_values.h"

#include "builder/description/description.h"
#include "common/format/entry_rules.h"
#include "common/format/package_format.h"
#include "platform/wide_text.h"

namespace {

// A node is reported before its children, which keeps the order of the description. A node without
// a row is not judged, but its children are still visited.
void collect(const NodeList& nodes, FolderJudge judge, std::vector<FolderProblem>* out) {
  for (size_t i = 0; i < nodes.size(); ++i) {
    const ElementNode& node = nodes[i];
    bool isFolder = node.row && (node.row->code == Token::InstallerExtract ||
                                 node.row->code == Token::FileExtract);
    if (isFolder) {
      if (const char* fault = judge(node.value)) out->push_back({fault, node.value, node.line});
    }
    collect(node.children, judge, out);
  }
}

}  // namespace

const char FolderWithoutBackSlash[] = "Folder does not end with a back slash";

const char* windowsFolderFault(const std::string& folder) {
  // A folder too long for an entry is refused as such when the files are collected.
  if (folder.size() >= PathRoom) return nullptr;
  // Judged as the package will carry it: in UTF-8, as the builder holds it.
  switch (narrowPathFault(folder.c_str(), platform::Utf8CodePage)) {
    case PathFault::None:
      return nullptr;
    case PathFault::Character:
      return "Folder holds a character Windows refuses in a path";
    case PathFault::Level:
      break;
  }
  return "Folder holds a part Windows refuses (empty, . or .., a device name, a trailing dot "
         "or blank, or over 255 characters)";
}

const char* folderFault(const std::string& folder) {
  if (const char* fault = windowsFolderFault(folder)) return fault;
  // Must precede back(), which is undefined on an empty string.
  if (folder.empty()) return nullptr;
  // A slash of either kind will do; "C:" fails because it ends in a colon.
  char last = folder.back();
  if (last != '\\' && last != '/') return FolderWithoutBackSlash;
  return nullptr;
}

std::vector<FolderProblem> folderProblems(const Description& doc, FolderJudge judge) {
  std::vector<FolderProblem> problems;
  collect(doc.root, judge, &problems);
  return problems;
}
