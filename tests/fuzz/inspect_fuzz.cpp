// Judges arbitrary package bytes with the package reader behind --list and
// --verify, from memory, and holds its verdict against the stub's own reading
// of the same bytes in a file: the reader calls a package ok (or without
// check) exactly when the stub's judgement, through its buffered reads, passes.
// --list on that file prints a line for each record it holds. Where the entries
// stay inside the scratch folder the stub's whole run must agree too: once
// writing it may still fail on what the file system says (a file where a
// folder should be, a missing parent folder), no matter of the bytes alone.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "builder/inspect/package_reader.h"
#include "common/reporter.h"
#include "stub/own_package.h"
#include "tests/fuzz/entries_inside.h"
#include "tests/fuzz/listing_check.h"
#include "tests/fuzz/quiet_extract.h"
#include "tests/fuzz/scratch_run.h"

namespace {

// The stub's failures once it has begun to write.
bool writeFailure(const char* message) {
  static const char* const writing[] = {"File not create ", "Not create directory",
                                        "Error wtite in file:", "Error with set dtate modify "};
  for (const char* prefix : writing) {
    if (strncmp(message, prefix, strlen(prefix)) == 0) return true;
  }
  return false;
}

// Every record and entry the header promises, as --list reads them.
void readAll(PackageReader& reader) {
  SettingRecord setting;
  for (uint32_t i = 0; i < reader.settingCount() && reader.setting(i, &setting); ++i) {
  }
  FileEntry entry;
  std::string folder, name;
  for (uint32_t i = 0; i < reader.entryCount() && reader.entry(i, &entry); ++i) {
    reader.entryTexts(entry, &folder, &name);
  }
}

// The steps the stub's run takes before it writes anything, in its order,
// through its own reads of the file.
// The refusal, if any, in `message`.
bool stubAccepts(const char* path, std::string* message) {
  Reporter report;
  OwnPackage package(report, path);
  if (!package.file) abort();
  package.readHeader();
  bool accepted = package.readSettings() && package.readEntries() && package.checkIntegrity();
  *message = report.message.c_str();
  return accepted;
}

void disagree(const Judgement& judgement, const char* stub, const std::string& message) {
  fprintf(stderr, "inspect_fuzz: reader says %s (%s), stub %s: %s\n",
          verdictName(judgement.verdict), judgement.reason.c_str(), stub, message.c_str());
  abort();
}

char base[] = "inspect_fuzz_XXXXXX";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return fuzz_support::startScratch(base) ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemorySource source(data, size);
  PackageReader reader(source);
  Judgement judgement = reader.judge();
  bool sound = judgement.verdict == Verdict::Ok || judgement.verdict == Verdict::NoCheck;
  if (sound != judgement.reason.empty()) abort();
  readAll(reader);
  // The stub always reads its own executable: no other file is its to judge.
  if (judgement.verdict == Verdict::NotPackage) return 0;
  fuzz_support::enterRun(base, data, size);
  fuzz_support::requireListing(reader, fuzz_support::listingOf("../package.exe", "../list.txt"));
  std::string message;
  if (stubAccepts("../package.exe", &message) != sound) {
    disagree(judgement, sound ? "refuses" : "accepts", message);
  }
  // A block that does not decode shows only as the stub writes, as --verify decodes.
  reader.decodeBlocks();
  judgement = reader.judge();
  sound = judgement.verdict == Verdict::Ok || judgement.verdict == Verdict::NoCheck;
  if (fuzz_support::writesOnlyInside(data, size)) {
    bool written = fuzz_support::extractQuietly("../package.exe", &message) == 0;
    bool refused = !written && !writeFailure(message.c_str());
    if (refused == sound) disagree(judgement, refused ? "refuses" : "writes", message);
  }
  fuzz_support::leaveRun(base);
  return 0;
}
