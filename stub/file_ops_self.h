// The package file: the running stub's own executable, with the readers of its
// data area and the extraction of the packaged files.
#pragma once

#include <stdint.h>

#include "common/file_operations.h"
#include "common/package_format.h"
#include "stub/progress_display.h"
#include "stub/record_list.h"

/// The display chosen at start-up and the colour it draws in.
struct Progress {
  ProgressDisplay& display;
  ProgressCallback show;  // null: no display
  uint16_t attribute;
};

class FileOpsSelf : public FileOperations {
 public:
  /// Opens `path`, or the running program's own file when null, for reading.
  /// On failure no file is open and the message is pending in `reporter`.
  explicit FileOpsSelf(const char* path = nullptr);
  /// Closes the file if it is still open.
  ~FileOpsSelf() override;

  /// Reads the 12 bytes at offset 28; zeros when nothing could be read.
  void readHeader(PackageHeader* header);
  /// Appends the header's settingsSize / 50 records, in batches that fill the
  /// buffer. "Error reading file" when the file cannot hold them.
  void readSettings(const PackageHeader& header, RecordList<SettingRecord>* settings);
  /// Appends the header's entriesSize / 544 entries likewise.
  void readEntries(const PackageHeader& header, RecordList<FileEntry>* entries);
  /// True when the file holds the whole data area and every entry names a plain
  /// file (see bareEntryName), read in `codePage`; otherwise false with "Error
  /// reading file" recorded. A name or folder that does not convert, or a time
  /// no Windows file can have, records "Package damaged ".
  bool checkDataArea(const PackageHeader& header, const RecordList<FileEntry>& entries,
                     uint32_t codePage);
  /// With a "package/check" record, true when the hash of the data area (up to
  /// the end of the last file's bytes) matches it; "Package damaged " recorded
  /// when it does not or its value cannot be read. True without the record.
  /// Call after checkDataArea.
  bool checkIntegrity(const PackageHeader& header, const RecordList<SettingRecord>& settings,
                      const RecordList<FileEntry>& entries);
  /// Writes every entry's file in order, printing "install ... successfully."
  /// per file. False at the first failure, whose message it has shown.
  bool extractFiles(const PackageHeader& header, const RecordList<FileEntry>& entries,
                    uint32_t codePage, const Progress& progress);

  /// Records "Package damaged " with the package's path; false.
  bool damaged();

 private:
  /// Records "Error reading file" with the package's path; false.
  bool unreadable();
  /// Copies the entry's bytes from the package into `out` block by block,
  /// reporting each block; false with the failure recorded.
  bool copyContents(intptr_t out, const FileEntry& entry, const Progress& progress,
                    const char* path);
  /// Writes one entry's file with its time, its attribute bits once closed.
  bool writeEntry(const char16_t* wide, const FileEntry& entry, const Progress& progress,
                  const char* path);
  /// True when the first `end` bytes lie in the file; else records the failure.
  bool holds(uint64_t end);
  /// seekTo for any offset; one past what seekTo can reach records "Error move
  /// in file" like any failed seek.
  void seekFar(uint64_t offset);
  /// Appends `count` records read from `offset`, `batch` records per block.
  template <typename Record>
  void readRecords(uint64_t offset, uint32_t count, uint32_t batch, RecordList<Record>* list);
};

/// Shows the pending message on `screen`, a line of its own, and lowers the flag.
void showFailure(platform::ConsoleScreen& screen);

/// Offset just past the last file's bytes.
uint64_t dataAreaEnd(const PackageHeader& header, const RecordList<FileEntry>& entries);
