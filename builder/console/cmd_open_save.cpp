// "open" replays a saved description; "save" writes its text form.
#include <string>
#include <vector>

#include "builder/console/console_texts.h"
#include "builder/console/interpreter.h"
#include "builder/console/saved_file.h"
#include "builder/description/element_schema.h"
#include "builder/description/text_form.h"
#include "common/file_operations.h"
#include "platform/code_page.h"
#include "platform/path_parts.h"

namespace {

// Opened files that open others: a file that opens itself would replay for ever.
constexpr int MaxOpenChain = 64;

// Copies `bytes` into the buffer, writing a block whenever the next part would
// not fit. False once a write has failed.
bool put(FileOperations& file, const std::string& bytes) {
  const char* at = bytes.data();
  size_t left = bytes.size();
  while (left > BufferSize - file.length) {
    if (file.length == 0) {
      file.appendToBuffer(at, BufferSize);
      at += BufferSize;
      left -= BufferSize;
    }
    file.writeBuffer(file.length);
    file.length = 0;
    if (file.report.error) return false;
  }
  file.appendToBuffer(at, static_cast<uint32_t>(left));
  return true;
}

}  // namespace

int32_t Interpreter::cmdOpen() {
  type = nextToken();
  if (type != Token::String) return type;
  if (source->openChain >= MaxOpenChain) {
    session.say(console_text::OpenNestsTooDeep, text.c_str());
    return type;
  }
  std::string bytes;
  if (readSavedFile(session, platform::sourcePath(text).c_str(), bytes))
    source->insertText(bytes.data(), bytes.size(), text.c_str());
  return type;
}

int32_t Interpreter::cmdSave() {
  type = nextToken();
  if (type != Token::String) return type = nextToken();
  FileOperations file(session.report);
  file.createWrite(platform::sourcePath(text).c_str());
  if (session.showIfRecorded()) return type;
  file.allocBuffer();
  std::vector<std::string> pieces;
  writeText(session.description, pieces);
  std::string whole;
  for (const std::string& piece : pieces) whole += piece;
  if (put(file, platform::utf8ToSavedText(whole))) file.writeBuffer(file.length);
  session.showIfRecorded();
  file.close();
  return type = nextToken();
}
