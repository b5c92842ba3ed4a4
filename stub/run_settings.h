// The records that make a package do more than extract its files: the
// installer's folder as written, the program to run, temporary extraction,
// switches and places. A package without them extracts as it always did.
#pragma once

#include "common/format/package_format.h"
#include "common/format/record_list.h"
#include "common/text.h"

struct RunSettings {
  bool extractGiven = false;  // a "package/extract" record (its text may be empty)
  Text extract;               // the installer's folder, as the entries' folders start with it
  Text run;                   // the command line to start at the end; empty: none
  bool temporary = false;
  bool switches = false;
  bool places = false;
};

/// Reads the records from `settings`. A text cut into pieces is the values
/// of the records under its key, back to back; a flag is on when its record
/// says YesValue.
void readRunSettings(const RecordList<SettingRecord>& settings, RunSettings* out);
