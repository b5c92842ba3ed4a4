// The messages of `sfxbuild FILE`: every message recorded while a FILE is
// read and built, each on standard error at the place at fault.
#pragma once

#include <stdint.h>

#include <string>

#include "builder/console/console_session.h"
#include "builder/console/progress_line.h"
#include "builder/console/tokenizer.h"
#include "builder/package/package_builder.h"
#include "common/reporter.h"

/// Takes over the session's reporter while it lives: none of the messages is lost to a
/// later one, and each goes to standard error after "FILE:LINE: " (the
/// reading's line while `reading` is set, afterwards the line of the element
/// whose value the message names, or of the file block `building` collects;
/// "FILE: " alone where no line is at fault), a hint line after it where a
/// common slip explains it.
class FileMessages : public MessageListener {
 public:
  /// Messages of `session`, which reads and builds `file`.
  FileMessages(const std::string& file, ConsoleSession& session);
  ~FileMessages() override;

  void heard(const char* text, const char* subject) override;

  /// Prints `message` at `line` of `name` (0: no line; empty name: the FILE),
  /// then `hint` on a line of its own when there is one.
  void say(uint32_t line, const std::string& message, const std::string& hint = std::string(),
           const std::string& name = std::string());

  /// Prints `hint` alone at `line` of the FILE: a slip that stops nothing.
  void sayHint(uint32_t line, const std::string& hint);

  const Tokenizer* reading = nullptr;        // while the FILE is read
  const PackageBuilder* building = nullptr;  // while it is built
  ProgressLine* progress = nullptr;          // while it is built, on a terminal

 private:
  std::string file_;
  ConsoleSession& session_;
};
