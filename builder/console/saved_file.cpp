#include "builder/console/saved_file.h"

#include <string.h>

#include "builder/console/saved_encoding.h"
#include "common/file_operations.h"

// Block by block, so that a file longer than one block is read whole; up to
// its first NUL, unless it is UTF-16, whose characters hold NULs.
bool readSavedFile(ConsoleSession& session, const char* path, std::string& bytes) {
  Reporter& report = session.report;
  FileOperations file(report);
  file.openRead(path);
  bool wide = false;
  while (!report.error) {
    uint32_t n = file.readIntoBuffer();
    if (report.error || n == 0) break;
    if (bytes.empty()) wide = startsAsUtf16(std::string(reinterpret_cast<char*>(file.buffer), n));
    const void* nul = wide ? nullptr : memchr(file.buffer, '\0', n);
    if (nul) n = static_cast<uint32_t>(static_cast<const uint8_t*>(nul) - file.buffer);
    bytes.append(reinterpret_cast<const char*>(file.buffer), n);
    if (nul) break;
  }
  file.close();
  if (report.error) {
    session.showAndCount();
    return false;
  }
  if (const char* fault = decodeSavedText(bytes)) {
    session.say(fault, path);
    return false;
  }
  return true;
}
