// The package file: the running stub's own executable, read through its
// buffer for the judgement and the extraction of the packaged files.
#pragma once

#include <stdint.h>

#include "common/file_operations.h"
#include "common/format/package_judgement.h"
#include "common/format/record_list.h"
#include "stub/progress_display.h"

/// The display chosen at start-up and the colour it draws in.
struct Progress {
  ProgressDisplay& display;
  ProgressCallback show;  // null: no display
  uint16_t attribute;
};

/// The records of a package, as the judgement hands them over.
struct PackageRecords : RecordSink {
  void setting(const SettingRecord& record) override { settings.append(record); }
  void entry(const FileEntry& entry) override { entries.append(entry); }
  void block(const BlockRecord& block) override { blocks.append(block); }

  RecordList<SettingRecord> settings;
  RecordList<FileEntry> entries;
  RecordList<BlockRecord> blocks;
};

class OwnPackage : public FileOperations, public PackageSource {
 public:
  /// Opens `path`, or the running program's own file when null, for reading.
  /// On failure no file is open and the message is recorded in `reporter`,
  /// where every later failure is recorded too.
  explicit OwnPackage(Reporter& reporter, const char* path = nullptr);
  /// Closes the file if it is still open.
  ~OwnPackage();

  uint64_t size() const override { return fileStat.size; }
  /// Reads through the buffer, seeking only when `offset` is not where
  /// the last read ended, by 64-bit offsets. An offset the system cannot seek
  /// to records "Error move in file".
  const uint8_t* bytesAt(uint64_t offset, uint32_t n) override;
  const char* name() const override { return fileName.c_str(); }

  // The package's judgement, step by step (see package_judgement.h). A step
  // after a failed one fails too, leaving the first message in `report`.
  /// Fills the header; zeros when the file cannot hold one.
  void readHeader();
  /// Appends every settings record to `records.settings`.
  bool readSettings();
  /// Appends every entry to `records.entries`, each judged as it comes.
  bool readEntries();
  /// With a "package/check" record, hashes the data area against it.
  bool checkIntegrity();

  /// Records the stub's message for `fault` (package_faults.h), unless
  /// reading already recorded one; false.
  bool refuse(Fault fault);
  /// Writes every entry's file in order, printing "install ... successfully."
  /// per file; those whose reserved field says the first volume, as the
  /// free-space check leaves it, are one tree. False at the first failure,
  /// whose message it has shown.
  bool extractFiles(const Progress& progress);

  PackageLayout layout;
  PackageRecords records;

 private:
  /// True for no fault; else refuse(fault).
  bool step(Fault fault);

  uint64_t position_ = UINT64_MAX;  // where the next read starts; unknown at first
};

/// Shows the message recorded in `report` on `screen`, a line of its own, and
/// lowers the flag.
void showFailure(Reporter& report, platform::ConsoleScreen& screen);
