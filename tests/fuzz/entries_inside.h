// Which fuzz inputs the stub may run: those whose entries all write below the
// working folder, so that a run never touches anything outside its scratch.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>

#include "common/byte_view.h"
#include "common/package_format.h"

namespace fuzz_support {

/// A folder or name that stays below the run's folder: relative, no "..", no drive.
inline bool staysInside(const char* text, size_t room) {
  std::string folder(text, strnlen(text, room));
  if (!folder.empty() && (folder[0] == '/' || folder[0] == '\\')) return false;
  return folder.find("..") == std::string::npos && folder.find(':') == std::string::npos;
}

/// True when every entry the header promises stays inside. Entries are found
/// where the extractor will look for them: from the header.
inline bool writesOnlyInside(const uint8_t* data, size_t size) {
  ByteView bytes(data, size);
  PackageHeader header;
  if (!bytes.u32(HeaderOffset, &header.dataOffset) ||
      !bytes.u32(HeaderOffset + 4, &header.settingsSize) ||
      !bytes.u32(HeaderOffset + 8, &header.entriesSize))
    return true;
  uint64_t start = uint64_t{header.dataOffset} + header.settingsSize;
  uint64_t count = header.entriesSize / FileEntrySize;
  for (uint64_t i = 0; i < count; ++i) {
    // The extractor refuses a short entry area.
    const uint8_t* at = bytes.at(start + i * FileEntrySize, FileEntrySize);
    if (!at) break;
    const char* entry = reinterpret_cast<const char*>(at);
    if (!staysInside(entry + offsetof(FileEntry, name), PathRoom) ||
        !staysInside(entry + offsetof(FileEntry, folder), PathRoom))
      return false;
  }
  return true;
}

}  // namespace fuzz_support
