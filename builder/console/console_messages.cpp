#include "builder/console/console_messages.h"

#include "common/reporter.h"

unsigned messagesShown = 0;
bool aboutPreviousToken = false;

void report(const char* text, const char* subject) {
  reporter.setError(text, subject);
  showAndCount();
}

void reportAboutPrevious(const char* text) {
  // Set before report(), because FileMessages::heard() reads it to choose the line.
  aboutPreviousToken = true;
  report(text);
  aboutPreviousToken = false;
}

void showAndCount() {
  ++messagesShown;
  reporter.show();
}
