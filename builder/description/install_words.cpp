#include "builder/description/install_words.h"

#include "builder/description/description.h"

namespace {

bool saysYes(NodeList& root, int32_t code) {
  const ElementNode* node = Description::findNode(root, code);
  return node && node->value == WordYes;
}

}  // namespace

InstallWords installWords(NodeList& root) {
  InstallWords words;
  if (const ElementNode* extract = Description::findNode(root, Token::InstallerExtract)) {
    words.extract = extract->value;
  }
  const ElementNode* run = Description::findNode(root, Token::Run);
  if (run && !run->value.empty()) words.run = run;
  words.temporary = saysYes(root, Token::Temporary);
  words.switches = saysYes(root, Token::Switches);
  words.places = saysYes(root, Token::Places);
  const ElementNode* rights = Description::findNode(root, Token::Rights);
  for (const char* level : {RightsAdministrator, RightsHighest}) {
    if (rights && rights->value == level) words.rights = level;
  }
  return words;
}
