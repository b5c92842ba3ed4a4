// Runs the extractor over arbitrary package bytes: header, records, entries and
// contents. Every run extracts inside a fresh folder under the working folder;
// inputs whose entries would write elsewhere are not run. A run that succeeds
// must leave each file with exactly its bytes: of the data area, or of a
// compressed package's blocks as liblzma decodes them.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/utf8.h"
#include "common/byte_view.h"
#include "common/codec/lzma2_decoder.h"
#include "common/format/entry_paths.h"
#include "common/format/package_judgement.h"
#include "tests/fuzz/entries_inside.h"
#include "tests/fuzz/quiet_extract.h"
#include "tests/fuzz/scratch_run.h"
#include "tests/support/liblzma_reference.h"

namespace {

// The entries and blocks as the stub's judgement hands them over.
struct Entries : RecordSink {
  void setting(const SettingRecord&) override {}
  void entry(const FileEntry& entry) override { list.push_back(entry); }
  void block(const BlockRecord& block) override { blocks.push_back(block); }
  std::vector<FileEntry> list;
  std::vector<BlockRecord> blocks;
};

// The files' bytes the blocks hold, each decoded by liblzma with a dictionary
// that reaches back over the whole block, as ours decoding in place does.
std::vector<uint8_t> unpacked(const uint8_t* data, uint64_t contents, const Entries& entries) {
  std::vector<uint8_t> all;
  for (const BlockRecord& block : entries.blocks) {
    const uint8_t* packed = data + contents + block.offset;
    if (block.method == BlockStored) {
      all.insert(all.end(), packed, packed + block.packedSize);
      continue;
    }
    uint32_t dictionary = 0;
    if (!lzma2DictionarySize(block.dictionary, &dictionary)) abort();
    if (dictionary < block.unpackedSize) dictionary = block.unpackedSize;
    ReferenceResult reference = liblzmaDecode(packed, block.packedSize, dictionary,
                                              block.method == BlockX86Lzma2, block.unpackedSize);
    if (!reference.done || reference.bytes.size() != block.unpackedSize) abort();
    all.insert(all.end(), reference.bytes.begin(), reference.bytes.end());
  }
  return all;
}

// After a run that reports success, every entry's file holds exactly its bytes
// of the data area (the last entry of a path wins, as it was written last). The
// file is found by the name the stub gave it: its folder and name decoded.
void requireExtracted(const uint8_t* data, size_t size) {
  MemorySource source(data, size);
  Entries entries;
  PackageLayout layout;
  if (judgePackage(source, &entries, &layout) != Fault::None) abort();
  uint64_t contents = contentsOffset(layout.header);
  std::vector<uint8_t> decoded;
  if (layout.compressed) {
    decoded = unpacked(data, contents, entries);
    data = decoded.data();
    size = decoded.size();
    contents = 0;
  }
  std::map<std::string, std::pair<uint64_t, uint32_t>> last;
  for (const FileEntry& entry : entries.list) {
    EntryPath path;
    if (!entryPath(entry, layout.codePage, &path)) abort();
    last[encodeUtf8(path.text)] = {contents, entry.size};
    contents += entry.size;
  }
  ByteView bytes(data, size);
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

  fuzz_support::leaveRun(base);
  return 0;
}
