#include "builder/console/console_session.h"

#include "builder/files/shown_message.h"

void ConsoleSession::say(const char* text, const char* subject) {
  report.setError(text, subject);
  showAndCount();
}

void ConsoleSession::sayAboutPrevious(const char* text) {
  aboutPreviousToken = true;
  say(text);
  aboutPreviousToken = false;
}

void ConsoleSession::showAndCount() {
  ++messagesShown;
  showMessage(report);
}

bool ConsoleSession::showIfRecorded() {
  if (!report.error) return false;
  showAndCount();
  return true;
}
