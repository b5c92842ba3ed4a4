/*
 * Creates a uniquely named folder on construction, serves whole-file binary access and deletes the
 * tree on destruction.
 */
#include "tests/support/scoped_folder.h"

#include <atomic>
#include <random>

namespace testing_support {

namespace fs = std::filesystem;

char separator() { return static_cast<char>(fs::path::preferred_separator); }

ScopedFolder::ScopedFolder() {
  // The serial separates folders within one process, the random number those of different
  // processes.
  static std::atomic<unsigned> serial{0};
  std::random_device seed;
  std::string name = "sfxkit-" + std::to_string(seed()) + "-" + std::to_string(serial++);
  root_ = fs::temp_directory_path() / name;
  fs::create_directories(root_);
}

ScopedFolder::~ScopedFolder() {
  std::error_code ignored;
  // With an error code this overload reports failures instead of throwing out of the destructor.
  fs::remove_all(root_, ignored);
}

std::string ScopedFolder::path(const std::string& name) const {
  return root_.string() + separator() + name;
}

std::string ScopedFolder::write(const std::string& name, const std::string& bytes) const {
  std::string full = path(name);
  // The temporary stream closes at this statement's end, so the bytes are written out before the
  // path is returned.
  std::ofstream(full, std::ios::binary) << bytes;
  return full;
}

std::string ScopedFolder::read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace testing_support
