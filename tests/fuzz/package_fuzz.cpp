// Runs the extractor over arbitrary package bytes: header, records, entries and
// contents. Every run extracts inside a fresh folder under the working folder;
// inputs whose entries would write elsewhere are not run.
#include <ftw.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "common/byte_view.h"
#include "common/msg_inf_err.h"
#include "common/package_format.h"
#include "platform/console_screen.h"
#include "stub/stub_run.h"

namespace {

class SilentScreen : public platform::ConsoleScreen {
 public:
  bool state(platform::CursorState*) override { return false; }
  void setAttribute(uint16_t) override {}
  void setCursor(int16_t, int16_t) override {}
  void writeCell(uint16_t) override {}
  void writeText(const char*) override {}
  void setCodePage(uint32_t) override {}
};

bool plenty(const char16_t*, uint64_t* out) {
  *out = UINT64_MAX;
  return true;
}

// A folder that stays below the run's folder: relative, no "..", no drive.
bool staysInside(const char* text, size_t room) {
  std::string folder(text, strnlen(text, room));
  if (!folder.empty() && (folder[0] == '/' || folder[0] == '\\')) return false;
  return folder.find("..") == std::string::npos && folder.find(':') == std::string::npos;
}

// Entries are found where the extractor will look for them: from the header.
bool writesOnlyInside(const uint8_t* data, size_t size) {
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

int removeOne(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

char base[] = "package_fuzz_XXXXXX";
SilentScreen screen;

void removeBase() { nftw(base, removeOne, 16, FTW_DEPTH | FTW_PHYS); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Messages go to standard output; keep the fuzzer's own report readable.
  if (!freopen("/dev/null", "w", stdout)) return 1;
  if (!mkdtemp(base)) return 1;
  atexit(removeBase);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!writesOnlyInside(data, size)) return -1;
  std::string run = std::string(base) + "/run";
  if (mkdir(run.c_str(), 0700) != 0 || chdir(run.c_str()) != 0) abort();
  FILE* package = fopen("../package.exe", "wb");
  if (!package || fwrite(data, 1, size, package) != size || fclose(package) != 0) abort();

  runStub("../package.exe", screen, plenty);
  if (reporter.error) reporter.show();

  if (chdir("../..") != 0) abort();
  nftw(run.c_str(), removeOne, 16, FTW_DEPTH | FTW_PHYS);
  return 0;
}
