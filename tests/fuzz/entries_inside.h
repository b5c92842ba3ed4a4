// Which fuzz inputs the stub may run: those whose entries all write below the
// working folder, so that a run never touches anything outside its scratch.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>

#include "common/byte_view.h"
#include "common/format/package_format.h"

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
  const uint8_t* at = bytes.at(HeaderOffset, HeaderSize);
  if (!at) return true;  // the extractor takes zeros: no entries
  PackageHeader header;
  decodeHeader(at, &header);
  for (uint64_t i = 0; i < entryCount(header); ++i) {
    // The extractor refuses a short entry area.
    at = bytes.at(entriesOffset(header) + i * FileEntrySize, FileEntrySize);
    if (!at) break;
    FileEntry entry;
    decodeEntry(at, &entry);
    if (!staysInside(entry.name, PathRoom) || !staysInside(entry.folder, PathRoom)) return false;
  }
  return true;
}

}  // namespace fuzz_support
