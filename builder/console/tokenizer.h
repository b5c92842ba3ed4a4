// Splits the characters of a `CharSource` into the token codes of the command
// language and decides which element a word means at its position.
#pragma once

#include <stdint.h>

#include <string>

#include "builder/console/char_source.h"
#include "builder/description/element_schema.h"

class Tokenizer {
 public:
  /// Reads from `source`, which it does not own; `type` starts as the end code.
  explicit Tokenizer(CharSource* input) : source(input) {}
  virtual ~Tokenizer() = default;

  /// Reads one token and returns its code; the caller stores it into `type`.
  int32_t nextToken();
  /// Discards the rest of the current line (of the opened text, if any).
  void skipLine();
  /// The code of `w` after a token of code `previous`: a command, an element
  /// or the unrecognized code. Updates `rememberedElement`.
  int32_t lookupWord(int32_t previous, const std::string& w);
  /// True when the current token is the end of an input that has no more.
  bool inputEnded() const;

  /// The element code that stands for the previous token after a string or an
  /// unrecognized token; initially the comment code. It carries on into an
  /// opened text, which the same tokenizer reads.
  int32_t rememberedElement = Token::Comment;

  std::string word;
  std::string text;
  int32_t type = Token::End;
  CharSource* source;
  bool stringOpenAtEnd = false;  // the input ended inside a quoted string

  // Where the tokens stand in an opened text, for the messages of a scripted
  // build: lines from 1, 0 for typed input.
  uint32_t line = 0;                  // of the current token
  uint32_t previousLine = 0;          // of the token before it
  int32_t previousType = Token::End;  // the code of the token before it
  size_t tokenStart = 0;              // the current token's offset from `source->begin`
  bool stringSpansLines = false;      // the last string read holds a line end

 private:
  int32_t readString();
  int32_t readWord(char c);
};
