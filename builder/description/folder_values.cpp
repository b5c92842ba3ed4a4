#include "builder/description/folder_values.h"

#include "builder/description/description.h"
#include "builder/description/install_words.h"
#include "common/format/entry_rules.h"
#include "common/format/package_format.h"
#include "common/format/run_command.h"
#include "platform/wide_text.h"

namespace {

// What the installer's words ask of a folder beyond Windows' rules.
const char* installFault(const InstallWords& words, const ElementNode& node) {
  if (words.places && !placesFit(node.value.c_str())) return FolderWithMisplacedPlace;
  if (!words.temporary || node.row->code != Token::FileExtract || node.value.empty())
    return nullptr;
  // The stub moves the installer's folder, and only that, into its private one.
  bool below = node.value.compare(0, words.extract.size(), words.extract) == 0;
  if (!below || (words.extract.empty() &&
                 runProgramAbsolute(node.value.c_str(), node.value.size(), words.places))) {
    return FolderOutsideTemporary;
  }
  return nullptr;
}

void collect(const NodeList& nodes, FolderJudge judge, const InstallWords& words,
             std::vector<FolderProblem>* out) {
  for (size_t i = 0; i < nodes.size(); ++i) {
    const ElementNode& node = nodes[i];
    bool isFolder = node.row && (node.row->code == Token::InstallerExtract ||
                                 node.row->code == Token::FileExtract);
    if (isFolder) {
      const char* fault = judge(node.value);
      if (!fault) fault = installFault(words, node);
      if (fault) out->push_back({fault, node.value, node.line});
    }
    collect(node.children, judge, words, out);
  }
}

}  // namespace

const char FolderWithoutBackSlash[] = "Folder does not end with a back slash";
const char FolderWithMisplacedPlace[] =
    "Folder holds a place that is not at its start or is none of %ProgramFiles%, "
    "%ProgramW6432%, %LOCALAPPDATA%, %APPDATA%, %TEMP%, %WINDIR%";
const char FolderOutsideTemporary[] =
    "Folder is not below the installer's folder, which temporary extraction replaces";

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
  if (folder.empty()) return nullptr;
  char last = folder.back();
  if (last != '\\' && last != '/') return FolderWithoutBackSlash;
  return nullptr;
}

std::vector<FolderProblem> folderProblems(const Description& doc, FolderJudge judge) {
  std::vector<FolderProblem> problems;
  collect(doc.root, judge, installWords(doc), &problems);
  return problems;
}
