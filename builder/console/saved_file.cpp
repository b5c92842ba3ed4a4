#include "builder/console/saved_file.h"

#include <string.h>

#include "common/file_operations.h"
#include "platform/code_page.h"

// Block by block, so that a file longer than one block is read whole.
bool readSavedFile(ConsoleSession& session, const char* path, std::string& bytes) {
  Reporter& report = session.report;
  FileOperations file(report);
  file.openRead(path);
  while (!report.error) {
    uint32_t n = file.readIntoBuffer();
    if (report.error || n == 0) break;
    const void* nul = memchr(file.buffer, '\0', n);
    if (nul) n = static_cast<uint32_t>(static_cast<const uint8_t*>(nul) - file.buffer);
    bytes.append(reinterpret_cast<const char*>(file.buffer), n);
    if (nul) break;
  }
  file.close();
  if (!report.error) {
    bytes = platform::savedTextToUtf8(bytes);
    return true;
  }
  session.showAndCount();
  return false;
}
