#include "common/reporter.h"

void Reporter::setError(const char* text, const char* subject) {
  message.assign(text);
  if (subject) {
    message.append(' ');
    message.append(subject);
  }
  error = true;
  if (listener) listener->heard(text, subject);
}
