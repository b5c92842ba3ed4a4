#include "builder/console/saved_file.h"

#include <string.h>

#include "builder/console/console_messages.h"
#include "common/file_operations.h"
#include "common/reporter.h"
#include "platform/code_page.h"

// Block by block, so that a file longer than one block is read whole.
bool readSavedFile(const char* path, std::string& bytes) {
  FileOperations file;
  file.openRead(path);
  while (!reporter.error) {
    uint32_t n = file.readIntoBuffer();
    if (reporter.error || n == 0) break;
    const void* nul = memchr(file.buffer, '\0', n);
    if (nul) n = static_cast<uint32_t>(static_cast<const uint8_t*>(nul) - file.buffer);
    bytes.append(reinterpret_cast<const char*>(file.buffer), n);
    if (nul) break;
  }
  file.close();
  if (!reporter.error) {
    bytes = platform::savedTextToUtf8(bytes);
    return true;
  }
  showAndCount();
  return false;
}
