#include "builder/console/console_texts.h"
#include "builder/console/interpreter.h"
#include "builder/description/element_schema.h"

void Interpreter::run() {
  type = nextToken();
  while (type != Token::Exit && !inputEnded()) dispatch();
}

int32_t Interpreter::dispatch() {
  switch (type) {
    case Token::Open:
      return cmdOpen();
    case Token::Save:
      return cmdSave();
    case Token::View:
      return cmdView();
    case Token::Test:
      return cmdTest();
    case Token::Build:
      return cmdBuild();
    case Token::Comment:
      return cmdComment();
    case Token::Exit:
      return type;
    case Token::Unrecognized:
      session.say(word.c_str(), console_text::Unrecognized);
      skipLine();
      return type = nextToken();
    default:
      return dispatchElement();
  }
}

int32_t Interpreter::dispatchElement() {
  switch (type) {
    case Token::Installer:
      type = blockInstaller();
      break;
    case Token::Product:
      type = blockProduct();
      break;
    case Token::File:
      type = blockFile();
      break;
    case Token::End:
    case Token::String:
      break;
    default:
      reportOutOfPlace();
      break;
  }
  // A string nobody claimed is ignored; so is a typed NUL, which would
  // otherwise stand here for ever.
  if (type == Token::String || (type == Token::End && !source->drained())) type = nextToken();
  return type;
}

// An element word that belongs inside a block, met at the top level.
void Interpreter::reportOutOfPlace() {
  const ElementRow* row = rowByCode(type);
  if (!row) return;
  session.say(row->name, console_text::NotValidHere);
  skipLine();
  type = nextToken();
}

int32_t Interpreter::cmdComment() {
  type = nextToken();
  if (type == Token::String) {
    session.description.addComment(text.c_str());
  } else {
    session.sayAboutPrevious(console_text::CommentTextAbsent);
  }
  return type;
}
