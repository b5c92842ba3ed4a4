#include "common/file_operations.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>

#include "common/messages.h"
#include "platform/path_parts.h"

FileOperations::~FileOperations() {
  free(buffer);
  buffer = nullptr;
  fileName.clear();
}

void FileOperations::allocBuffer() {
  if (!buffer) {
    buffer = static_cast<uint8_t*>(calloc(BufferSize, 1));
    if (!buffer) outOfMemory();
  }
  length = 0;
}

void FileOperations::openRead(const char* path) {
  int failure = platform::queryStatus(path, &fileStat);
  if (failure != 0) {
    report.setError(failureMessage(failure, msg::ErrorWithFile), path);
  } else {
    fileName.assign(path);
  }
  if (report.error) return;
  // Opening a pipe waits for a writer, and a device may never end: no contents.
  file = fileStat.isSpecial ? nullptr : platform::openFile(path, "rb");
  if (!file) {
    report.setError(msg::FileNotOpened, path);
    return;
  }
  if (!buffer) allocBuffer();
  fileName.assign(path);
}

uint32_t FileOperations::readIntoBuffer(uint32_t n) {
  if (!file) {
    length = 0;
    return 0;
  }
  if (feof(file)) {
    fclose(file);
    file = nullptr;
    length = 0;
    return 0;
  }
  if (!buffer) allocBuffer();
  length = static_cast<uint32_t>(fread(buffer, 1, n < BufferSize ? n : BufferSize, file));
  if (ferror(file)) {
    report.setError(msg::ErrorReadingFile, fileName.c_str());
    return 0;
  }
  return length;
}

bool FileOperations::makeFolder(const char* path) {
  platform::PathParts parts;
  if (!platform::splitPath(path, &parts)) {
    report.setError(msg::ErrorInPath, path);
    return false;
  }
  char folder[260];
  size_t drive = strlen(parts.drive);
  size_t rest = strlen(parts.folder);
  if (drive + rest >= sizeof folder) {
    report.setError(msg::ErrorInPath, path);
    return false;
  }
  memcpy(folder, parts.drive, drive);
  memcpy(folder + drive, parts.folder, rest + 1);
  if (folder[0] == '\0') return true;
  int failure = platform::makeOneFolder(folder);
  if (failure == 0 || failure == EEXIST) return true;
  report.setError(msg::NotCreateDirectory, path);
  return false;
}

void FileOperations::createWrite(const char* path) {
  if (!makeFolder(path)) return;
  file = platform::openFile(path, "wb");
  if (!file) {
    report.setError(msg::FileNotCreate, path);
    return;
  }
  fileName.assign(path);
}

void FileOperations::appendToBuffer(const void* bytes, uint32_t n) {
  if (!buffer || n > BufferSize - length) return;
  memcpy(buffer + length, bytes, n);
  length += n;
}

void FileOperations::writeBuffer(uint32_t n) { writeFrom(buffer, n); }

void FileOperations::writeFrom(const uint8_t* bytes, uint32_t n) {
  // Flushing each write makes a full disk show here, not at a close nobody checks.
  if (!file || !bytes || fwrite(bytes, 1, n, file) != n || fflush(file) != 0) {
    report.setError(msg::ErrorWriteInFile, fileName.c_str());
  }
}

void FileOperations::seekTo(int32_t offset) {
  if (!file || fseek(file, offset, SEEK_SET) != 0) {
    report.setError(msg::ErrorMoveInFile, fileName.c_str());
  }
}

void FileOperations::close() {
  free(buffer);
  buffer = nullptr;
  length = 0;
  if (file) fclose(file);
  file = nullptr;
  fileName.clear();
}
