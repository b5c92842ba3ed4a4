// The four blocks share one pattern; their words and messages differ.
#include <string>

#include "builder/console/console_texts.h"
#include "builder/console/interpreter.h"
#include "builder/description/element_schema.h"

struct Interpreter::BlockRules {
  int32_t block;             // code of the block word
  int32_t nested;            // the word of a nested block, or 0
  bool ownNode;              // children go into the node the block added
  const char* missingValue;  // reported when a required value is missing
};

namespace {

using Rules = Interpreter::BlockRules;

// The words that take a value in a block are the schema's rows under it.
bool takesValue(const Rules& rules, int32_t code) {
  const ElementRow* row = rowByCode(code);
  return row && row->parent == rowByCode(rules.block) && !isBlock(row);
}

}  // namespace

int32_t Interpreter::blockInstaller() {
  static const BlockRules rules = {Token::Installer, Token::Interface, false,
                                   console_text::InstallerNameAbsent};
  return runBlock(rules);
}

int32_t Interpreter::blockInterface() {
  static const BlockRules rules = {Token::Interface, 0, false, nullptr};
  return runBlock(rules);
}

int32_t Interpreter::blockProduct() {
  static const BlockRules rules = {Token::Product, 0, false, nullptr};
  return runBlock(rules);
}

int32_t Interpreter::blockFile() {
  static const BlockRules rules = {Token::File, 0, true, console_text::FileNameAbsent};
  return runBlock(rules);
}

int32_t Interpreter::runBlock(const BlockRules& rules) {
  Description& doc = session.description;
  doc.current = blockOf(rules.block);
  place(word, nullptr, line);
  if (rules.ownNode) doc.current = doc.lastAdded;
  type = nextToken();
  for (;;) {
    if (type == Token::Comment) {
      type = nextToken();
      if (type == Token::String) {
        doc.addComment(text.c_str());
      } else {
        session.sayAboutPrevious(console_text::CommentTextAbsent);
      }
      type = nextToken();
    } else if (rules.nested != 0 && type == rules.nested) {
      type = blockInterface();
    } else if (takesValue(rules, type)) {
      readValue(rules);
    } else {
      return type;
    }
  }
}

// Adds the element of the current word with the string that follows, if any.
// A missing required value is reported and nothing is added; an optional one
// leaves the element empty. Either way a token that is not the value is kept.
void Interpreter::readValue(const BlockRules& rules) {
  std::string tag = word;
  int32_t code = type;
  bool required = rowByCode(code)->valueRequired == 1;
  type = nextToken();
  bool hasValue = type == Token::String;
  if (required && !hasValue) {
    session.sayAboutPrevious(rules.missingValue);
    return;
  }
  if (!rules.ownNode) session.description.current = blockOf(code);
  place(tag, hasValue ? text.c_str() : "", hasValue ? line : previousLine);
  if (hasValue) type = nextToken();
}

ElementNode* Interpreter::blockOf(int32_t code) {
  ElementNode* block = session.description.findBlock(code);
  session.showIfRecorded();
  return block;
}

void Interpreter::place(const std::string& tag, const char* value, uint32_t at) {
  Description& doc = session.description;
  doc.line = at;
  doc.setPending(tag, value);
  doc.addPending(doc.current);  // nothing after a refusal
  session.showIfRecorded();
}
