/*
 * Looks up each installer word by its code and gathers the results in one flat struct, where a
 * word left out keeps the struct's default.
 */
#include "builder/description/install_words.h"

#include "builder/description/description.h"

namespace {

bool saysYes(const Description& doc, int32_t code) {
  const ElementNode* node = doc.find(code);
  return node && node->value == WordYes;
}

}  // namespace

InstallWords installWords(const Description& doc) {
  InstallWords words;
  if (const ElementNode* extract = doc.find(Token::InstallerExtract)) {
    words.extract = extract->value;
  }
  const ElementNode* run = doc.find(Token::Run);
  // The pointer leads into `doc`, so the result must not outlive the description.
  if (run && !run->value.empty()) words.run = run;
  words.temporary = saysYes(doc, Token::Temporary);
  words.switches = saysYes(doc, Token::Switches);
  words.places = saysYes(doc, Token::Places);
  const ElementNode* rights = doc.find(Token::Rights);
  // Another level matches neither and leaves RightsAsInvoker.
  for (const char* level : {RightsAdministrator, RightsHighest}) {
    if (rights && rights->value == level) words.rights = level;
  }
  return words;
}
