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
  /// Moves the installer's files to the folder the switches name, if any
  /// (see moveEntries). False, recorded in the reporter: also for a package that asks for
  /// places or temporary extraction, which this stub does not do ("Not
  /// supported" and the record's key).
  bool placeFiles(RecordList<FileEntry>& entries);
  /// Once the files are `written`: starts the program, when the package runs
  /// one, and returns its exit code; 1 when the files were not written or it
  /// could not be started (its message shown on `screen`), 0 when there is none.
  int finish(bool written, platform::ConsoleScreen& screen);

 private:
  Reporter& report_;
  Text extract_;  // the installer's folder as the package names it
  Text run_;      // the command line to start at the end; empty: none
  uint32_t codePage_;
  const char* unsupported_ = nullptr;  // the key of a record asking what the stub cannot do
  SwitchRequest request_;
};
