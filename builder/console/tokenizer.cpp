#include "builder/console/tokenizer.h"

#include <ctype.h>
#include <string.h>

#include "builder/description/element_schema.h"

namespace {

bool isLetter(char c) { return isalpha(static_cast<unsigned char>(c)) != 0; }

// Only these separate tokens; a vertical tab does not (it stops a word, though).
bool isSeparator(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

const ElementRow* topLevelRowNamed(const std::string& w, const ElementRow* top) {
  for (const ElementRow& row : elementSchema) {
    if (w == row.name && topLevelRow(&row) == top) return &row;
  }
  return nullptr;
}

}  // namespace

int32_t Tokenizer::nextToken() {
  char c = source->get();
  while (isSeparator(c)) c = source->get();
  previousType = type;
  previousLine = line;
  tokenStart = static_cast<size_t>(source->cur - source->begin);
  // get() has already stepped past the character, so the token starts one earlier, except when a
  // NUL came back at the very end.
  if (c != '\0' || source->cur != source->end) --tokenStart;
  line = source->lineAt(tokenStart);
  if (c == '\0') return Token::End;
  text.clear();
  if (c == '"') return readString();
  return readWord(c);
}

int32_t Tokenizer::readString() {
  stringSpansLines = false;
  for (char c = source->get(); c != '"'; c = source->get()) {
    if (c == '\0') {
      stringOpenAtEnd = true;
      return Token::End;
    }
    if (c == '\n') stringSpansLines = true;
    text.push_back(c);
  }
  return Token::String;
}

int32_t Tokenizer::readWord(char c) {
  word.clear();
  while (isLetter(c)) {
    word.push_back(c);
    c = source->get();
  }
  // The character that ends a word is used up: in name"a.txt" the opening quote is lost, and "a."
  // follows as an unrecognized word.
  if (c == '\0' || c == '"' || isspace(static_cast<unsigned char>(c))) {
    return lookupWord(type, word);
  }
  word.push_back(c);
  return Token::Unrecognized;
}

void Tokenizer::skipLine() {
  if (source->cur == source->end) return;
  char c;
  do {
    c = source->get();
  } while (c != '\n' && !(c == '\0' && source->drained()));
}

bool Tokenizer::inputEnded() const { return type == Token::End && source->drained(); }

int32_t Tokenizer::lookupWord(int32_t previous, const std::string& w) {
  if (previous == Token::String || previous == Token::Unrecognized) previous = rememberedElement;
  for (const CommandWord& command : commandWords) {
    if (w == command.word) {
      if (command.code == Token::Comment) rememberedElement = Token::Comment;
      return command.code;
    }
  }
  const ElementRow* found = nullptr;
  if (const ElementRow* last = rowByCode(previous)) {
    found = topLevelRowNamed(w, topLevelRow(last));
    // An element may lie at most one level below the last one: after "installer", "progress" is
    // two down and is dropped here.
    if (found && rowDepth(found) > rowDepth(last) + 1) found = nullptr;
  }
  if (!found) found = findRow(w.c_str(), nullptr);
  if (!found) return Token::Unrecognized;
  rememberedElement = found->code;
  return found->code;
}
