// Writing one entry's file out of a package: the levels of its folder, the
// file, its bytes a buffer at a time, its time and its attribute bits, each
// failure recorded in the reporter of the contents it writes from, with the
// system's message and the path shown.
// The stub and the builder's --extract write every file through here.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "common/format/package_contents.h"
#include "common/format/package_format.h"
#include "common/reporter.h"
#include "platform/output_file.h"

/// Makes the missing levels of the folders files are written to. A run of
/// files in one folder asks the system about it once: under Wine every lookup
/// scans the folder, which dominates a run of many small files. Its end is
/// the end of the run's writing: what the writes made for their temporary
/// names goes.
class FolderLevels {
 public:
  FolderLevels() = default;
  FolderLevels(const FolderLevels&) = delete;
  FolderLevels& operator=(const FolderLevels&) = delete;
  ~FolderLevels() { platform::endOutputs(); }

  /// The units of the folder it keeps, widened from an entry's folder and name.
  static constexpr size_t LastFolderRoom = 2 * PathRoom;

  /// Makes every missing level of the first `levelEnd` units of `path` (the
  /// folder, up to its last separator; none when 0). The path is changed
  /// while it runs and restored. False when a level cannot be made.
  bool make(char16_t* path, size_t levelEnd);

 private:
  bool makeLevels(char16_t* path, size_t end);

  char16_t last_[LastFolderRoom] = {};  // the folder made last; empty when it did not fit
};

/// Told of each step of a write, for the caller's own output.
class WriteObserver {
 public:
  /// The file is open for writing.
  virtual void created() = 0;
  /// `done` of the entry's bytes are written.
  virtual void wrote(uint32_t done) = 0;
};

/// Writes `entry`'s file at `path` (its folder there already) from the next
/// bytes of `contents`, which the caller made ready for it before it made the
/// folder: under a temporary name (one of the `tree`'s, as
/// platform::createOutput has it), shared for reading, written a buffer at a
/// time, its time and attribute bits set through the handle that wrote it,
/// then moved over `path`. False at the first failure, recorded in
/// `contents.report()` with `shown` as subject: "File not create ", "Error
/// wtite in file:", "Error with set dtate modify ", or the failure of
/// `contents` with the package's name; the temporary file is removed then,
/// and a file that was at `path` stays as it was.
bool writeEntryFile(PackageContents& contents, const FileEntry& entry, const char16_t* path,
                    uint32_t tree, const char* shown, WriteObserver& observer);
