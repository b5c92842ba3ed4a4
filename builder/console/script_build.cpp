#include "builder/console/script_build.h"

#include "builder/console/build_outcome.h"
#include "builder/console/charstream.h"
#include "builder/console/console_messages.h"
#include "builder/console/saved_file.h"
#include "builder/console/tokenizer_cmd.h"
#include "builder/description/doc_installer.h"
#include "builder/description/element_schema.h"
#include "builder/description/folder_values.h"
#include "platform/code_page.h"
#include "platform/current_folder.h"
#include "platform/path_parts.h"

namespace {

void startEmpty() {
  docInstaller = DocInstaller();
  Tokenizer::rememberedElement = Token::Comment;
}

// Replays the file's text as typed, then builds when it read cleanly.
bool readAndBuild(const std::string& path, const std::string& bytes) {
  charstream input;
  input.exhausted = true;  // the file's text, then the end: no typed line follows
  input.insertText(bytes.data(), bytes.size());
  TokenizerCmd console(&input);
  unsigned before = messagesShown;
  console.run();
  if (console.stringOpenAtEnd) report("String still open at the end of", path.c_str());
  if (messagesShown != before) {
    report("Not built: the file did not read cleanly", path.c_str());
    return false;
  }
  return foldersFit(folderFault) && buildDescription();
}

bool buildOne(const std::string& path) {
  startEmpty();
  std::string bytes;
  if (!readSavedFile(path.c_str(), bytes)) return false;
  std::string folder = platform::folderOf(path);  // where its relative paths start
  std::string home = platform::currentFolder();
  if (!folder.empty() && (home.empty() || !platform::enterFolder(folder))) {
    report("Folder not entered", folder.c_str());
    return false;
  }
  bool built = readAndBuild(path, bytes);
  if (!folder.empty()) platform::enterFolder(home);
  return built;
}

}  // namespace

int buildFiles(const std::vector<std::string>& files) {
  bool allBuilt = true;
  for (const std::string& file : files) {
    if (!buildOne(platform::programTextToUtf8(file))) allBuilt = false;
  }
  return allBuilt && !anyBuildFailed ? 0 : 1;
}
