// "open" replays a saved description; "save" writes its text form.
#include <string.h>

#include <string>
#include <vector>

#include "builder/console/tokenizer_cmd.h"
#include "builder/description/element_schema.h"
#include "builder/description/text_form.h"
#include "common/file_operations.h"
#include "common/msg_inf_err.h"

namespace {

// Opened files that open others: a file that opens itself would replay for ever.
constexpr int MaxOpenChain = 64;

}  // namespace

// Block by block, so that a file longer than one block is read whole.
bool readSavedFile(const char* path, std::string& bytes) {
  FileOperations file;
  file.openRead(path);
  while (!reporter.error) {
    uint32_t n = file.readBlock();
    if (reporter.error || n == 0) break;
    const void* nul = memchr(file.buffer, '\0', n);
    if (nul) n = static_cast<uint32_t>(static_cast<const uint8_t*>(nul) - file.buffer);
    bytes.append(reinterpret_cast<const char*>(file.buffer), n);
    if (nul) break;
  }
  file.close();
  if (!reporter.error) return true;
  showPending();
  return false;
}

namespace {

// Copies `bytes` into the buffer, writing a block whenever the next part would
// not fit. False once a write has failed.
bool put(FileOperations& file, const std::string& bytes) {
  const char* at = bytes.data();
  size_t left = bytes.size();
  while (left > BufferSize - file.length) {
    if (file.length == 0) {
      file.appendBlock(at, BufferSize);
      at += BufferSize;
      left -= BufferSize;
    }
    file.writeBlock(file.length);
    file.length = 0;
    if (reporter.error) return false;
  }
  file.appendBlock(at, static_cast<uint32_t>(left));
  return true;
}

}  // namespace

int32_t TokenizerCmd::cmdOpen() {
  type = nextToken();
  if (type != Token::String) return type;
  if (source->openChain >= MaxOpenChain) {
    report("Opened files nest too deep", text.c_str());
    return type;
  }
  std::string bytes;
  if (readSavedFile(text.c_str(), bytes)) source->insertText(bytes.data(), bytes.size());
  return type;
}

int32_t TokenizerCmd::cmdSave() {
  type = nextToken();
  if (type != Token::String) return type = nextToken();
  FileOperations file;
  file.createWrite(text.c_str());
  if (reporter.error) {
    showPending();
    return type;
  }
  file.allocBuffer();
  std::vector<std::string> pieces;
  writeText(pieces);
  bool written = true;
  for (const std::string& piece : pieces) {
    if (!(written = put(file, piece))) break;
  }
  if (written) file.writeBlock(file.length);
  if (reporter.error) showPending();
  file.close();
  return type = nextToken();
}
