// What a package's arguments ask of its run: its own switches, when the
// package takes them, and the words it passes on to the program it runs.
#pragma once

#include <stdlib.h>

#include "common/text.h"

struct SwitchRequest {
  SwitchRequest() = default;
  SwitchRequest(const SwitchRequest&) = delete;
  SwitchRequest& operator=(const SwitchRequest&) = delete;
  ~SwitchRequest() { free(passed); }

  bool quiet = false;  // "/S": nothing printed
  bool usage = false;  // "/?": the usage text, nothing installed
  bool wrong = false;  // a word the package does not take: the usage text, exit 2
  Text folder;         // "/D=" and its kin in UTF-8, ending in a back slash; empty: none
  char16_t* passed = nullptr;  // the words passed on as written, each after a blank
};

/// Reads the words of `line` after the program's name. Without `switches`
/// every word goes to the program when the package `runs` one, else none
/// counts. With them: "/S", "/?" and "/D=FOLDER" (case ignored; "/D=" takes
/// the rest of the line, its words joined by one blank, so that a folder
/// with blanks needs no quotes), and when it runs no program also "-y",
/// "-o FOLDER", "-oFOLDER" and "--target FOLDER"; any other word is passed
/// on when it `runs` a program, else wrong.
void readSwitches(const char16_t* line, bool switches, bool runs, SwitchRequest* out);

/// Appends the usage text, naming the package by `packageName`'s last part.
void appendUsage(const char* packageName, Text* out);
