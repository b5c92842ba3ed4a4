// The error reporter: holds the latest failure message until a caller shows
// it. It is handed down, never shared: each program's top makes one for its
// run (the builder's console session and each FILE it builds, --extract, the
// stub's run) and passes it to whatever may fail. A step that finds the flag
// raised does nothing, so a run of steps stops at its first failure.
#pragma once

#include "common/text.h"

/// Takes over the messages: told of each as it is recorded, so that none is
/// lost to a later one; showing one then prints nothing.
class MessageListener {
 public:
  virtual ~MessageListener() = default;
  virtual void heard(const char* text, const char* subject) = 0;
};

class Reporter {
 public:
  Reporter() = default;
  Reporter(const Reporter&) = delete;
  Reporter& operator=(const Reporter&) = delete;

  /// Records `text`, followed by one blank and `subject` when a subject is given
  /// (an empty subject too), and raises the flag. Replaces any earlier message.
  void setError(const char* text, const char* subject = nullptr);

  bool error = false;
  Text message;
  MessageListener* listener = nullptr;
};
