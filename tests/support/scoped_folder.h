// Test fixtures shared by the unit tests of every folder.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "common/msg_inf_err.h"

namespace testing_support {

/// A fresh folder under the system's temporary folder, removed with everything
/// in it when the object goes. Paths are narrow, as the programs use them.
class ScopedFolder {
 public:
  ScopedFolder();
  ~ScopedFolder();
  ScopedFolder(const ScopedFolder&) = delete;
  ScopedFolder& operator=(const ScopedFolder&) = delete;

  /// The folder's path followed by the separator and `name`.
  std::string path(const std::string& name = "") const;
  /// Writes `bytes` to the file `name` inside the folder; returns its path.
  std::string write(const std::string& name, const std::string& bytes) const;
  /// The whole contents of a file ("" when missing).
  static std::string read(const std::string& path);

 private:
  std::filesystem::path root_;
};

/// The folder separator of the platform the tests run on.
char separator();

/// Lowers the reporter's flag and empties its message, so tests start clean.
inline void resetReporter() {
  reporter.error = false;
  reporter.message.clear();
}

}  // namespace testing_support
