// Which fuzz inputs the stub may run: those whose entries all write below the
// working folder, so that a run never touches anything outside its scratch.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>

#include "common/format/package_judgement.h"
#include "common/format/package_source.h"

namespace fuzz_support {

/// A folder or name that stays below the run's folder: relative, no "..", no drive.
inline bool staysInside(const char* text, size_t room) {
  std::string folder(text, strnlen(text, room));
  if (!folder.empty() && (folder[0] == '/' || folder[0] == '\\')) return false;
  return folder.find("..") == std::string::npos && folder.find(':') == std::string::npos;
}

/// True when every entry the extractor may write stays inside. The entries
/// are those the judgement hands over, as the extractor reads them (a packed
/// entry table decoded); one that fails the judgement writes nothing.
inline bool writesOnlyInside(const uint8_t* data, size_t size) {
  struct Inside : RecordSink {
    void setting(const SettingRecord&) override {}
    void entry(const FileEntry& entry) override {
      inside = inside && staysInside(entry.name, PathRoom) && staysInside(entry.folder, PathRoom);
    }
    bool inside = true;
  } sink;
  MemorySource source(data, size);
  PackageLayout layout;
  judgePackage(source, &sink, &layout);
  return sink.inside;
}

}  // namespace fuzz_support
