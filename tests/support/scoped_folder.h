// A scratch folder per test, removed with all it holds.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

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

}  // namespace testing_support
