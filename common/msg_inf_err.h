// The error reporter: holds the latest failure message until a caller shows it.
#pragma once

#include "common/text.h"

class MsgInfErr {
 public:
  virtual ~MsgInfErr() = default;

  /// Records `text`, followed by one blank and `subject` when a subject is given
  /// (an empty subject too), and raises the flag. Replaces any earlier message.
  void setError(const char* text, const char* subject = nullptr);
  /// Prints the message and a line end on standard output and lowers the flag.
  void show();

  bool error = false;
  Text message;
};

/// The one reporter of the program.
extern MsgInfErr reporter;
