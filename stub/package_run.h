// What a package does at its run beyond extracting, as its records and its
// arguments ask: the usage text, quiet output, the folder its files go to,
// and the program it starts at the end.
#pragma once

#include <stdint.h>

#include "common/format/package_format.h"
#include "common/format/record_list.h"
#include "common/reporter.h"
#include "common/text.h"
#include "platform/console_screen.h"
#include "stub/stub_switches.h"

class PackageRun {
 public:
  /// Reads the records from `settings` and the arguments from `commandLine`;
  /// the names are in `codePage`, and so the folders it makes of these.
  PackageRun(Reporter& report, const RecordList<SettingRecord>& settings,
             const char16_t* commandLine, uint32_t codePage);

  /// True when the arguments end the run before anything is installed, the
  /// exit code in `*code`: "/?" shows the usage text (0), a word the package
  /// does not take shows it too, unless quiet (2).
  bool answered(platform::ConsoleScreen& console, int* code);
  /// Quietens the process's own console when the arguments ask for it.
  void quietenIfAsked();
  /// Resolves the places the folders and the program start with, when the
  /// package asks for it, then moves the installer's files to the folder the
  /// switches name, or to a new temporary folder when the package asks for
  /// one (see moveEntries), and finds the program there. False, recorded in
  /// the reporter, when a place, the folder or the program cannot be had.
  bool placeFiles(RecordList<FileEntry>& entries);
  /// Once the files are `written`: starts the program, when the package runs
  /// one, and returns its exit code; 1 when the files were not written or it
  /// could not be started (its message shown on `screen`), 0 when there is none.
  int finish(bool written, platform::ConsoleScreen& screen);

  /// Removes the temporary folder, if it made one, with all that is in it.
  ~PackageRun();

 private:
  Reporter& report_;
  Text extract_;                     // the installer's folder as the package names it
  Text run_;                         // the command line to start at the end; empty: none
  Text program_;                     // its program, as placeFiles finds it
  const char* arguments_ = nullptr;  // in run_, after the program
  uint32_t codePage_;
  bool places_ = false;      // folders may start with a place
  bool temporary_ = false;   // the installer's files go to a temporary folder
  char16_t made_[PathRoom];  // that folder, once made; empty before
  SwitchRequest request_;
};
