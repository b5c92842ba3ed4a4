// File status, attributes, folder creation and opening, by narrow path: UTF-8
// on Windows too, where the wide calls take it.
#pragma once

#include <stdint.h>
#include <stdio.h>

namespace platform {

struct FileStatus {
  uint64_t size;
  int64_t modified;  // seconds since 1970-01-01 UTC
  bool isFolder;
  bool isSpecial;       // neither file nor folder: a pipe or a device, which may never end
  uint32_t attributes;  // as queryAttributes reports them, from the same lookup where it can
};

/// Fills `out`. Returns 0, or the C library's error number (ENOENT when the
/// file does not exist).
int queryStatus(const char* path, FileStatus* out);

/// The Windows attribute bits of the file as the system reports them now
/// (POSIX: archive, plus read-only when the owner cannot write; DeviceAttribute
/// for what is neither a file nor a folder, such as a pipe).
/// 0xFFFFFFFF when the file cannot be queried.
uint32_t queryAttributes(const char* path);

constexpr uint32_t DeviceAttribute = 0x40;

/// Length in bytes of the open `file`, by its descriptor. False when the
/// system cannot tell.
bool openFileLength(FILE* file, uint64_t* out);

/// Creates one folder level. Returns 0, or the C library's error number
/// (EEXIST when it exists already).
int makeOneFolder(const char* path);

/// fopen of `path`; null, with errno set, when it cannot.
FILE* openFile(const char* path, const char* mode);

}  // namespace platform
