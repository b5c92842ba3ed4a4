// Files by UTF-8 path, so that --extract can write any name a package holds:
// Windows goes through the wide calls; POSIX takes the path's bytes as they are.
#pragma once

#include <stdint.h>
#include <stdio.h>

#include <string>

#include "platform/file_stamp.h"
#include "platform/file_status.h"

namespace platform {

/// Like queryStatus: 0, or the C library's error number (ENOENT when missing).
int queryStatusUtf8(const std::string& path, FileStatus* out);

/// Creates one folder level: 0, or the C library's error number (EEXIST).
int makeFolderUtf8(const std::string& path);

/// Creates or empties the file for binary writing, clearing the read-only bit
/// of a file that is there already (a second extraction); null when it cannot.
FILE* createFileUtf8(const std::string& path);

/// Like stampFile: the last-write time and the attribute bits of the file.
StampResult stampFileUtf8(const std::string& path, int64_t modified, uint32_t attributes);

}  // namespace platform
