// The installer's words that make a package do more than extract: a program
// to run, a private temporary folder, the deployment switches, places in
// folders and the rights it asks for. Read from the description without its
// cursor; an empty value counts as the word left out.
#pragma once

#include <string>

#include "builder/description/element_node.h"

class Description;

struct InstallWords {
  std::string extract;                   // the installer's folder, as written
  const ElementNode* run = nullptr;      // null: nothing to run
  bool temporary = false;                // the files go into a private folder
  bool switches = false;                 // the package takes /S, /D= and /?
  bool places = false;                   // folders may start with a place
  const char* rights = RightsAsInvoker;  // the manifest's execution level

  /// True when the package carries the records the stub runs by.
  bool anyRecords() const { return run || temporary || switches || places; }
};

/// The words of `doc`'s installer.
InstallWords installWords(const Description& doc);
