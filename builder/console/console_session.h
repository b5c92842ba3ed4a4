// What one run of the console keeps from command to command: the description
// it fills and the reporter its steps record in (both owned by whoever starts
// the run: main for the typed console, the scripted build for each FILE), and
// what its messages and builds have come to.
#pragma once

#include "builder/description/description.h"
#include "common/reporter.h"

class ConsoleSession {
 public:
  /// A run over `doc`, recording in `reporter`; both outlive it.
  ConsoleSession(Description& doc, Reporter& reporter) : description(doc), report(reporter) {}

  /// Records a message and shows it at once.
  void say(const char* text, const char* subject = nullptr);
  /// say() for a word whose value or text is missing: the message is about
  /// the token before the current one, which aboutPreviousToken tells meanwhile.
  void sayAboutPrevious(const char* text);
  /// Shows the message recorded in `report` and counts it in messagesShown.
  void showAndCount();
  /// showAndCount() when a message is recorded; true when one was.
  bool showIfRecorded();

  Description& description;
  Reporter& report;
  /// How many messages the console has shown; a scripted build that showed
  /// any while reading its file does not build.
  unsigned messagesShown = 0;
  bool aboutPreviousToken = false;
  /// Set by every "build" that does not end in "Build complete "; never
  /// cleared: the run's exit status.
  bool anyBuildFailed = false;
};
