/*
 * Stores a failure's message and flag first, then tells the listener, if any.
 */
#include "common/msg_inf_err.h"

MsgInfErr reporter;

void MsgInfErr::setError(const char* text, const char* subject) {
  message.assign(text);
  if (subject) {
    message.append(' ');
    message.append(subject);
  }
  error = true;
  if (listener) listener->heard(text, subject);
}
