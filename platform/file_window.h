// Read-only windows onto an open file, mapped into memory: the package's
// contents are checked and written from the system's file cache, never copied
// through a buffer of ours.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

namespace platform {

struct FileWindow {
  const uint8_t* bytes = nullptr;  // the first byte asked for
  void* base = nullptr;            // what the system mapped, from an aligned offset
  size_t mapped = 0;
};

/// Maps `size` (at least 1) bytes of the open `file` from `offset`, which must
/// lie inside the file. False, with nothing mapped, when the system refuses.
bool mapWindow(FILE* file, uint64_t offset, uint32_t size, FileWindow* out);
/// Releases a mapped window; a window that holds none is left alone.
void unmapWindow(FileWindow* window);

}  // namespace platform
