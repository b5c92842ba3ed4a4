// Runs the extractor over arbitrary package bytes: header, records, entries and
// contents. Every run extracts inside a fresh folder under the working folder;
// inputs whose entries would write elsewhere are not run. A run that succeeds
// must leave each file with exactly its bytes.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <string>
#include <utility>

#include "common/byte_view.h"
#include "common/msg_inf_err.h"
#include "common/package_format.h"
#include "common/utf8.h"
#include "stub/entry_paths.h"
#include "stub/record_list.h"
#include "tests/fuzz/entries_inside.h"
#include "tests/fuzz/quiet_extract.h"
#include "tests/fuzz/scratch_run.h"

namespace {

// The code page the stub read the names in: the record's, else 0.
uint32_t codePageOf(ByteView bytes, const PackageHeader& header) {
  RecordList<SettingRecord> settings;
  uint32_t count = header.settingsSize / SettingRecordSize;
  if (count > 0) settings.appendBytes(bytes.at(header.dataOffset, header.settingsSize), count);
  uint32_t codePage = 0;
  if (!namesCodePage(settings, &codePage)) abort();
  return codePage;
}

// After a run that reports success, every entry's file holds exactly its bytes
// of the data area (the last entry of a path wins, as it was written last). The
// file is found by the name the stub gave it: its folder and name decoded.
void requireExtracted(const uint8_t* data, size_t size) {
  ByteView bytes(data, size);
  PackageHeader header{};
  bytes.u32(HeaderOffset, &header.dataOffset);
  bytes.u32(HeaderOffset + 4, &header.settingsSize);
  bytes.u32(HeaderOffset + 8, &header.entriesSize);
  uint32_t codePage = codePageOf(bytes, header);
  uint64_t start = uint64_t{header.dataOffset} + header.settingsSize;
  uint64_t contents = start + header.entriesSize;
  std::map<std::string, std::pair<uint64_t, uint32_t>> last;
  for (uint64_t i = 0; i < header.entriesSize / FileEntrySize; ++i) {
    FileEntry entry;
    memcpy(&entry, bytes.at(start + i * FileEntrySize, FileEntrySize), FileEntrySize);
    EntryPath path;
    if (!entryPath(entry, codePage, &path)) abort();
    last[encodeUtf8(path.text)] = {contents, entry.size};
    contents += entry.size;
  }
  for (const auto& [path, where] : last) {
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) abort();
    std::string got(size_t{where.second} + 1, '\0');
    size_t n = fread(&got[0], 1, got.size(), file);
    fclose(file);
    if (n != where.second || memcmp(got.data(), bytes.at(where.first, n), n) != 0) abort();
  }
}

char base[] = "package_fuzz_XXXXXX";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return fuzz_support::startScratch(base) ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzz_support::writesOnlyInside(data, size)) return -1;
  fuzz_support::enterRun(base, data, size);

  if (fuzz_support::extractQuietly("../package.exe") == 0) requireExtracted(data, size);
  if (reporter.error) reporter.show();

  fuzz_support::leaveRun(base);
  return 0;
}
