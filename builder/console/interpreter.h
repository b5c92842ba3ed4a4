// The command interpreter: runs the commands and fills the installation
// description from the blocks of element words and values. Every operation
// works on the current token in `type`, stores each token it reads there at
// once and returns the code it leaves there.
#pragma once

#include <stdint.h>

#include <string>

#include "builder/console/console_session.h"
#include "builder/console/tokenizer.h"

class Interpreter : public Tokenizer {
 public:
  /// Reads from `input` for `run`, whose description it fills; neither is owned.
  Interpreter(CharSource* input, ConsoleSession& run) : Tokenizer(input), session(run) {}
  ~Interpreter() override = default;

  /// Reads the first token and dispatches until "exit" or the end of the input.
  void run();

  /// Processes the current token at the top level.
  int32_t dispatch();
  /// Processes a block word, an element word out of place or a lone string.
  int32_t dispatchElement();

  /// The block handlers: called with the block word as the current token,
  /// they return the first token that is not a word of their block.
  int32_t blockInstaller();
  int32_t blockInterface();
  int32_t blockProduct();
  int32_t blockFile();

  int32_t cmdComment();
  int32_t cmdOpen();
  int32_t cmdSave();
  int32_t cmdView();
  int32_t cmdTest();
  int32_t cmdBuild();

  /// What tells the four blocks apart.
  struct BlockRules;

  ConsoleSession& session;

 private:
  int32_t runBlock(const BlockRules& rules);
  void readValue(const BlockRules& rules);
  void reportOutOfPlace();
  // The description's steps for an element, its refusals shown as they come.
  ElementNode* blockOf(int32_t code);
  void place(const std::string& tag, const char* value, uint32_t at);
};
