#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "base/utf8.h"
#include "platform/file_replace.h"
#include "platform/output_file.h"

namespace platform {
namespace {

// Only read-only has a meaning here: the owner's write permission.
std::string narrow(const char16_t* path) { return encodeUtf8(path); }

// The mode `mode` with the owner's write permission as `attributes` say.
mode_t modeFor(mode_t mode, uint32_t attributes) {
  mode &= 07777;
  return (attributes & ReadOnlyBit) ? (mode & ~mode_t(0222)) : (mode | S_IWUSR);
}

// The builder's pending file: unnamed until linked into place, or hidden and
// removed by the signals that end a program.
struct Output {
  PendingFile pending;
  FILE* stream = nullptr;  // closed before the move: its descriptor writes
  int fd = -1;
};

Output* outputOf(intptr_t file) { return reinterpret_cast<Output*>(file); }

}  // namespace

bool makeFolderLevel(const char16_t* folder) {
  return mkdir(narrow(folder).c_str(), 0777) == 0 || errno == EEXIST;
}

intptr_t createOutput(const char16_t* path, uint32_t) {
  Output* out = new Output;
  if (out->pending.create(narrow(path).c_str(), true, true) == PendingFile::Made::Done)
    out->stream = out->pending.stream();
  if (!out->stream) {
    delete out;
    return NoOutput;
  }
  out->fd = fileno(out->stream);
  return reinterpret_cast<intptr_t>(out);
}

bool writeOutput(intptr_t file, const uint8_t* bytes, uint32_t n) {
  for (uint32_t done = 0; done < n;) {
    ssize_t wrote = write(outputOf(file)->fd, bytes + done, n - done);
    if (wrote <= 0) return false;
    done += static_cast<uint32_t>(wrote);
  }
  return true;
}

bool stampOutput(intptr_t file, int64_t modified, uint32_t attributes) {
  int fd = outputOf(file)->fd;
  struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(modified), 0}};
  struct stat st;
  if (futimens(fd, times) != 0 || fstat(fd, &st) != 0) return false;
  return fchmod(fd, modeFor(st.st_mode, attributes)) == 0;
}

bool placeOutput(intptr_t file, const char16_t*) {
  Output* out = outputOf(file);
  if (fclose(out->stream) != 0 || !out->pending.commit()) {
    out->stream = nullptr;
    return false;
  }
  delete out;
  return true;
}

void discardOutput(intptr_t file) {
  Output* out = outputOf(file);
  if (out->stream) fclose(out->stream);
  delete out;  // discarding the file
}

void endOutputs() {}

bool setFileBits(const char16_t* path, uint32_t attributes) {
  std::string name = narrow(path);
  struct stat st;
  if (stat(name.c_str(), &st) != 0) return false;
  return chmod(name.c_str(), modeFor(st.st_mode, attributes)) == 0;
}

uint32_t fileBits(const char16_t* path) {
  struct stat st;
  if (stat(narrow(path).c_str(), &st) != 0) return NoAttributes;
  if (S_ISDIR(st.st_mode)) return FolderBit;
  return ArchiveBit | ((st.st_mode & S_IWUSR) ? 0 : ReadOnlyBit);
}

}  // namespace platform
