// The error reporter: holds the latest failure message until a caller shows it.
#pragma once

#include "common/text.h"

/// Takes over the messages: told of each as it is recorded, so that none is
/// lost to a later one; show() then prints nothing.
class MessageListener {
 public:
  virtual ~MessageListener() = default;
  virtual void heard(const char* text, const char* subject) = 0;
};

class Reporter {
 public:
  virtual ~Reporter() = default;

  /// Records `text`, followed by one blank and `subject` when a subject is given
  /// (an empty subject too), and raises the flag. Replaces any earlier message.
  void setError(const char* text, const char* subject = nullptr);
  /// Prints the message and a line end on standard output and lowers the flag.
  void show();

  bool error = false;
  Text message;
  MessageListener* listener = nullptr;
};

/// The one reporter of the program.
extern Reporter reporter;
