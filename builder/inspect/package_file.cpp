/*
 * Opens a package file and hands out its bytes by offset. open() looks at the file's status, then
 * opens and measures it, and bytesAt() checks each request against that size. All reads share one
 * buffer, so a pointer from bytesAt() is good only until the next call.
 */
#include "builder/inspect/package_file.h"

#include <errno.h>

#include "builder/inspect/inspect_texts.h"
#include "platform/file_status.h"
#include "platform/read_at.h"

PackageFile::~PackageFile() {
  // Also closes a file that opened but whose length could not be read, since open() leaves it in
  // `file_`.
  if (file_) fclose(file_);
}

bool PackageFile::open(const char* path, std::string* problem) {
  platform::FileStatus status = {};
  int failure = platform::queryStatus(path, &status);
  if (failure == ENOENT) {
    *problem = inspect_text::NoSuchFile;
  } else if (failure != 0) {
    *problem = inspect_text::StatusUnreadable;
  } else if (status.isFolder) {
    *problem = inspect_text::FolderNotPackage;
  } else if (status.isSpecial) {
    *problem = inspect_text::NotPlainFile;
  } else if (!(file_ = fopen(path, "rb")) || !platform::openFileLength(file_, &size_)) {
    *problem = inspect_text::CannotBeOpened;
  } else {
    path_ = path;
    return true;
  }
  return false;
}

const uint8_t* PackageFile::bytesAt(uint64_t offset, uint32_t n) {
  // Subtracting after the first test cannot wrap, as offset + n could. With a size of 100 and an
  // offset of 90, 10 bytes pass and 11 do not.
  if (offset > size_ || n > size_ - offset) return nullptr;
  // The extra byte keeps the buffer from being empty when n is 0: data() of an empty vector may be
  // null, which here means failure.
  if (buffer_.size() < n + size_t{1}) buffer_.resize(n + size_t{1});
  return n == 0 || platform::readAt(file_, offset, buffer_.data(), n) ? buffer_.data() : nullptr;
}

bool PackageFile::openShowingWhy(const char* path) {
  std::string problem;
  if (open(path, &problem)) return true;
  fprintf(stderr, "%s: %s\n", path, problem.c_str());
  return false;
}
