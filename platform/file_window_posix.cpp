/*
 * Maps the whole pages that cover the requested bytes, keeping the aligned base for munmap beside
 * the pointer to the first byte asked for.
 */
#include <sys/mman.h>
#include <unistd.h>

#include "platform/file_window.h"

namespace platform {

bool mapWindow(FILE* file, uint64_t offset, uint32_t size, FileWindow* out) {
  *out = {};
  uint64_t page = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
  // mmap takes only page-aligned offsets: with 4096-byte pages, offset 10000 and size 100 map 1908
  // bytes from 8192.
  uint64_t start = offset - offset % page;
  size_t length = static_cast<size_t>(offset - start + size);
  void* view =
      mmap(nullptr, length, PROT_READ, MAP_SHARED, fileno(file), static_cast<off_t>(start));
  if (view == MAP_FAILED) return false;
  out->base = view;
  out->mapped = length;
  out->bytes = static_cast<const uint8_t*>(view) + (offset - start);
  return true;
}

void unmapWindow(FileWindow* window) {
  if (window->base) munmap(window->base, window->mapped);
  *window = {};
}

}  // namespace platform
