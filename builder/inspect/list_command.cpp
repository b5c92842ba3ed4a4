// --list and --verify: what a package holds and whether it is sound.
#include <stdio.h>
#include <string.h>

#include <string>

#include "builder/description/element_schema.h"
#include "builder/inspect/inspect_commands.h"
#include "builder/inspect/inspect_texts.h"
#include "builder/inspect/package_file.h"
#include "builder/inspect/package_reader.h"
#include "builder/inspect/package_words.h"
#include "builder/inspect/shown_text.h"
#include "builder/inspect/target_twins.h"
#include "builder/inspect/utc_time.h"

namespace {

// The attribute letters, "-" for a bit that is not set.
void attributeLetters(uint32_t attributes, char (&out)[5]) {
  // The two arrays run in step, letter i standing for bit i of the list: attributes of 0x21 give
  // "R--A".
  const char letters[] = "RHSA";
  const uint32_t bits[] = {0x01, 0x02, 0x04, 0x20};
  for (int i = 0; i < 4; ++i) out[i] = (attributes & bits[i]) ? letters[i] : '-';
  out[4] = '\0';
}

void printSetting(const SettingRecord& record) {
  // strnlen stops at the field's room, because a field filled to its last byte has no NUL to end
  // it.
  std::string key = escapedControls(std::string(record.key, strnlen(record.key, SettingKeyRoom)));
  std::string value =
      escapedControls(std::string(record.value, strnlen(record.value, SettingValueRoom)));
  printf("%s = %s\n", key.c_str(), value.c_str());
}

void printEntry(const PackageReader& reader, const FileEntry& entry) {
  char time[32];
  char attributes[5];
  formatUtc(entry.modified, time);
  attributeLetters(entry.attributes, attributes);
  std::string folder, name, path;
  // An entry whose texts do not decode is still listed, with its raw bytes up to a NUL or the
  // field's end, so that a damaged package shows as much as possible.
  if (reader.entryTexts(entry, &folder, &name)) {
    path = shownText(folder + name);
  } else {
    path.assign(entry.folder, strnlen(entry.folder, PathRoom));
    path.append(entry.name, strnlen(entry.name, PathRoom));
    path = escapedControls(path);
  }
  printf("%12s  %s  %s  %s\n", std::to_string(entry.size).c_str(), time, attributes, path.c_str());
}

// The verdict as --list and --verify show it: the word, and its reason.
std::string verdictText(const Judgement& judgement) {
  // Gives the word for the end of --list, "check none"; verifyPackages puts its own "no check" in
  // place of this one.
  if (judgement.verdict == Verdict::NoCheck) return inspect_text::CheckNone;
  std::string text = verdictName(judgement.verdict);
  if (!judgement.reason.empty()) text += " (" + judgement.reason + ")";
  return text;
}

// "compressed lzma2-x86: 3 blocks, 1200 bytes packed of 4800, 25.0%", the
// bytes as the table has them.
void printPacked(const PackageReader& reader) {
  uint64_t packed = reader.packedSize();
  uint64_t unpacked = 0;
  for (const BlockRecord& block : reader.blocks()) unpacked += block.unpackedSize;
  size_t blocks = reader.blocks().size();
  // Blocks that add up to 0 unpacked bytes show 0.0% instead of dividing by zero.
  double ratio = unpacked ? 100.0 * static_cast<double>(packed) / static_cast<double>(unpacked) : 0;
  printf("compressed %s: %s %s, %s bytes packed of %s, %.1f%%\n",
         reader.layout().compression->value, std::to_string(blocks).c_str(),
         blocks == 1 ? "block" : "blocks", std::to_string(packed).c_str(),
         std::to_string(unpacked).c_str(), ratio);
  const PackageHeader& header = reader.layout().header;
  // The size shown leaves out one block record that is counted in entriesSize. The comparison
  // keeps the unsigned subtraction below from wrapping round when the header gives less than that.
  if (reader.layout().compression->packedEntries && header.entriesSize >= BlockRecordSize) {
    printf("entry table: %s bytes packed of %s\n",
           std::to_string(header.entriesSize - BlockRecordSize).c_str(),
           std::to_string(uint64_t{reader.entryCount()} * FileEntrySize).c_str());
  }
}

// The rights the manifest asks for, unless they are the stub's own, and what
// each place the folders start with stands for.
void printInstallWords(PackageFile& file, PackageReader& reader) {
  std::string rights = packageRights(file, reader.layout().header.dataOffset);
  if (!rights.empty() && rights != RightsAsInvoker) {
    printf("%s%s\n", inspect_text::RightsLine, escapedControls(rights).c_str());
  }
  for (const Place* place : placesUsed(reader)) printf("%s\n", placeLine(*place).c_str());
}

// A package without a check record counts as sound, so --list returns 0 for it, whereas --verify
// returns 1.
bool sound(Verdict verdict) { return verdict == Verdict::Ok || verdict == Verdict::NoCheck; }

}  // namespace

// Only a file that is no package stops the listing early. A damaged or truncated one is still
// printed as far as its records can be read, and its verdict comes in the last line and in the
// exit status. decodeBlocks() is not called, so a fault that only it finds shows in --verify
// alone.
int listPackage(const char* path) {
  PackageFile file;
  if (!file.openShowingWhy(path)) return 1;
  PackageReader reader(file);
  Judgement judgement = reader.judge();
  if (judgement.verdict == Verdict::NotPackage) {
    fprintf(stderr, "%s: %s\n", path, verdictText(judgement).c_str());
    return 1;
  }
  SettingRecord record;
  // The condition also fills `record`, and the loop ends at the first record that cannot be read.
  for (uint32_t i = 0; i < reader.settingCount() && reader.setting(i, &record); ++i) {
    printSetting(record);
  }
  printInstallWords(file, reader);
  uint64_t bytes = 0;
  uint32_t files = 0;
  FileEntry entry;
  // `files` lives on after the loop because the last line counts the entries actually read: with 3
  // promised and only 2 readable it says "2 files".
  for (; files < reader.entryCount() && reader.entry(files, &entry); ++files) {
    printEntry(reader, entry);
    bytes += entry.size;
  }
  if (sound(judgement.verdict)) {
    for (const TargetTwin& twin : targetTwins(reader)) printf("%s\n", twinWarning(twin).c_str());
  }
  // printPacked follows the compression pointer without a test of its own, so it may run only when
  // the pointer is set.
  if (reader.layout().compression) printPacked(reader);
  printf("%s %s, %s bytes, check %s\n", std::to_string(files).c_str(),
         files == 1 ? "file" : "files", std::to_string(bytes).c_str(),
         verdictText(judgement).c_str());
  fflush(stdout);
  return sound(judgement.verdict) ? 0 : 1;
}

// A package that fails does not end the run: `status` turns to 1 and stays there while the
// remaining packages are still checked.
int verifyPackages(const std::vector<std::string>& paths) {
  int status = 0;
  for (const std::string& path : paths) {
    // Both objects live for one pass, so each file is closed before the next opens. The reader
    // keeps a reference to the file and must therefore be declared after it.
    PackageFile file;
    std::string problem;
    if (file.open(path.c_str(), &problem)) {
      PackageReader reader(file);
      // Must come before judge(), which only reports the fault stored so far; a block that fails
      // to decode would otherwise go unmentioned.
      reader.decodeBlocks();
      Judgement judgement = reader.judge();
      // From here `problem` holds the verdict, good or bad, so that one printf below serves both
      // this case and a file that did not open.
      problem =
          judgement.verdict == Verdict::NoCheck ? inspect_text::NoCheck : verdictText(judgement);
      // sound() accepts a missing check, so it is tested for separately: the status becomes 1, yet
      // the warnings below are still given.
      if (!sound(judgement.verdict) || judgement.verdict == Verdict::NoCheck) status = 1;
      if (sound(judgement.verdict)) {
        for (const TargetTwin& twin : targetTwins(reader)) {
          // Goes to standard error, which leaves exactly one line per package on standard output.
          fprintf(stderr, "%s: %s\n", path.c_str(), twinWarning(twin).c_str());
        }
        for (const Place* place : placesUsed(reader)) {
          fprintf(stderr, "%s: %s\n", path.c_str(), placeLine(*place).c_str());
        }
      }
    } else {
      status = 1;
    }
    printf("%s: %s\n", path.c_str(), problem.c_str());
    // Flushing each time puts this result out before the next package writes to standard error,
    // which keeps the order when both streams share a terminal.
    fflush(stdout);
  }
  return status;
}
