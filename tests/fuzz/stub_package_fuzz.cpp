// The stub's reading of its own package, over any bytes: the readers, the
// data-area check, the settings scan and the free-space tally. Nothing is
// extracted (entries could name any path).
#include <stdint.h>
#include <stdio.h>

#include <string>

#include "common/msg_inf_err.h"
#include "stub/file_ops_self.h"
#include "stub/free_space.h"
#include "stub/interpreter.h"

namespace {

bool someSpace(const char*, uint64_t* out) {
  *out = 1u << 20;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One file, rewritten for every input, in the folder the fuzzer runs in.
  static const std::string path = "fuzz-stub-package.exe";
  FILE* out = fopen(path.c_str(), "wb");
  if (!out) return 0;
  fwrite(data, 1, size, out);
  fclose(out);

  reporter.error = false;
  reporter.message.clear();
  FileOpsSelf package(path.c_str());
  if (!package.file) return 0;
  PackageHeader header;
  package.readHeader(&header);
  RecordList<SettingRecord> settings;
  package.readSettings(header, &settings);
  Interpreter interpreter(settings);
  interpreter.colorAttribute();
  selectDisplay(interpreter.progressMode());
  RecordList<FileEntry> entries;
  package.readEntries(header, &entries);
  if (!reporter.error && package.checkDataArea(header, entries)) {
    checkFreeSpace(entries, "C:", someSpace);
  }
  return 0;
}
