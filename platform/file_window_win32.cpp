#include <io.h>
#include <windows.h>

#include "platform/file_window.h"

namespace platform {

bool mapWindow(FILE* file, uint64_t offset, uint32_t size, FileWindow* out) {
  *out = {};
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  if (handle == INVALID_HANDLE_VALUE) return false;
  SYSTEM_INFO system;
  GetSystemInfo(&system);
  // The granularity is a power of two: masking spares a 64-bit division.
  uint64_t start = offset & ~uint64_t{system.dwAllocationGranularity - 1};
  uint64_t length = offset - start + size;
  if (length > 0x7FFFFFFF) return false;
  HANDLE mapping = CreateFileMappingW(handle, nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (!mapping) return false;
  // The view keeps the mapping alive after its handle is closed.
  void* view = MapViewOfFile(mapping, FILE_MAP_READ, static_cast<DWORD>(start >> 32),
                             static_cast<DWORD>(start), static_cast<SIZE_T>(length));
  CloseHandle(mapping);
  if (!view) return false;
  out->base = view;
  out->mapped = static_cast<size_t>(length);
  out->bytes = static_cast<const uint8_t*>(view) + (offset - start);
  return true;
}

void unmapWindow(FileWindow* window) {
  if (window->base) UnmapViewOfFile(window->base);
  *window = {};
}

}  // namespace platform
