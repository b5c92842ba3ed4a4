#include "builder/console/console_messages.h"

#include "common/msg_inf_err.h"

unsigned messagesShown = 0;

void report(const char* text, const char* subject) {
  reporter.setError(text, subject);
  showAndCount();
}

void showAndCount() {
  ++messagesShown;
  reporter.show();
}
