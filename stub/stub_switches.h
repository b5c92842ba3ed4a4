// What a package's arguments ask of its run: its own switches, when the
// package takes them, and the words it passes on to the program it runs.
#pragma once

#include <stdint.h>
#include <stdlib.h>

#include "common/format/package_format.h"
#include "common/text.h"

struct SwitchRequest {
  SwitchRequest() = default;
  SwitchRequest(const SwitchRequest&) = delete;
  SwitchRequest& operator=(const SwitchRequest&) = delete;
  ~SwitchRequest() { free(passed); }

  bool quiet = false;          // "/S": nothing printed
  bool usage = false;          // "/?": the usage text, nothing installed
  bool wrong = false;          // a word the package does not take: the usage text, exit 2
  char folder[PathRoom] = {};  // "/D=" and its kin in the names' code page, ending in a
                               // back slash; "": none
  char16_t* passed = nullptr;  // the words passed on as written, each after a blank
};

/// Reads the words of `line` after the program's name. Without `switches`
/// every word goes to the program when the package `runs` one, else none
/// counts. With them: "/S", "/?" and "/D=FOLDER" (case ignored), which takes
/// the rest of the line as it stands, so that a folder with blanks needs no
/// quotes; when it `runs` no program, also "-y" (nothing to confirm) and the
/// folder as the next word after "-o" or "--target", or as the rest of the
/// word after "-o". Any other word is passed on when it `runs` a program,
/// else wrong. So is a folder that is empty, does not fit or cannot be
/// written in `codePage`, the package's names'.
void readSwitches(const char16_t* line, bool switches, bool runs, uint32_t codePage,
                  SwitchRequest* out);

/// What "/?" shows, and a word the package does not take.
constexpr char UsageText[] =
    "Usage: [/S quiet] [/D=FOLDER last] [/?]\n"
    "Exits with 0 done (or the program's code), 1 failed, 2 wrong switches\n";
