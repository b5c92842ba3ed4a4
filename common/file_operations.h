// One file and its buffer: all file contents of both programs move through
// these objects, at most BufferSize bytes at a time.
// Failures are recorded in the reporter the object was made with; nothing is
// thrown, and a step after a failed one does nothing where it would need it.
#pragma once

#include <stdint.h>
#include <stdio.h>

#include "common/reporter.h"
#include "common/text.h"
#include "platform/file_status.h"

constexpr uint32_t BufferSize = 262144;

class FileOperations {
 public:
  /// Records its failures in `reporter`, which outlives it.
  explicit FileOperations(Reporter& reporter) : report(reporter) {}
  FileOperations(const FileOperations&) = delete;
  FileOperations& operator=(const FileOperations&) = delete;
  /// Releases the buffer; does not close `file` (its opener does). Not
  /// virtual: nothing is deleted through this class, and the stub would pay
  /// a table of destructors and their relocations.
  ~FileOperations();

  /// Obtains the zero-filled buffer if there is none; sets `length` to 0.
  void allocBuffer();
  /// Opens `path` for binary reading. Records "No such file or directory",
  /// "Error with file" or "File not opened " (a pipe or a device too); opens
  /// nothing while `report` holds a failure.
  void openRead(const char* path);
  /// Reads up to min(n, BufferSize) bytes into the buffer; returns how many.
  /// At end of file (seen by the previous read) closes the file and returns 0.
  uint32_t readIntoBuffer(uint32_t n = BufferSize);
  /// Creates the last folder level of `path` if missing. False with "Error in
  /// path" or "Not create directory" recorded.
  bool makeFolder(const char* path);
  /// makeFolder, then creates or empties the file for binary writing
  /// ("File not create " when it cannot).
  void createWrite(const char* path);
  /// Appends n bytes to the buffer when they fit; otherwise does nothing.
  void appendToBuffer(const void* bytes, uint32_t n);
  /// Writes the first n bytes of the buffer ("Error wtite in file:" when short).
  void writeBuffer(uint32_t n);
  /// Writes n bytes of another object's buffer to this file, as writeBuffer does.
  void writeFrom(const uint8_t* bytes, uint32_t n);
  /// Moves to an absolute offset ("Error move in file" when it cannot).
  void seekTo(int32_t offset);
  /// Releases the buffer, closes the file, clears the name.
  void close();

  Reporter& report;
  Text fileName;
  FILE* file = nullptr;
  uint8_t* buffer = nullptr;
  uint32_t length = 0;
  platform::FileStatus fileStat = {};
};
