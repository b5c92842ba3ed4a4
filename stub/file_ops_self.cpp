#include "stub/file_ops_self.h"

#include "common/msg_inf_err.h"
#include "platform/own_program.h"

namespace {

constexpr uint64_t FarthestSeek = 0x7FFFFFFF;

// What the stub cannot read, or could not write as it stands, it reports as
// unreadable; a package whose bytes read but mean nothing sound is damaged.
bool readsAsUnreadable(Fault fault) {
  switch (fault) {
    case Fault::CodePageUnreadable:
    case Fault::NameUndecodable:
    case Fault::TimeUnstorable:
    case Fault::CheckUnreadable:
    case Fault::CheckMismatch:
      return false;
    default:
      return true;
  }
}

}  // namespace

FileOpsSelf::FileOpsSelf(const char* path) {
  if (path) {
    openRead(path);
  } else {
    char own[platform::OwnPathRoom];
    platform::ownProgramPath(own);
    fileName.assign(own);
    file = platform::openOwnProgram();
    if (!file) {
      reporter.setError("File not opened ", own);
      return;
    }
    allocBuffer();
  }
  // Unknown length: nothing beyond the header is trusted.
  if (file && !platform::openFileLength(file, &fileStat.size)) fileStat.size = 0;
}

FileOpsSelf::~FileOpsSelf() {
  if (file) fclose(file);
  file = nullptr;
}

const uint8_t* FileOpsSelf::bytesAt(uint64_t offset, uint32_t n) {
  if (reporter.error) return nullptr;
  if (offset != position_) {
    if (offset > FarthestSeek) {
      reporter.setError("Error move in file", fileName.c_str());
      return nullptr;
    }
    seekTo(static_cast<int32_t>(offset));
    if (reporter.error) return nullptr;
  }
  uint32_t got = readBlock(n);
  length = 0;
  position_ = got == n ? offset + n : UINT64_MAX;
  return got == n && buffer ? buffer : nullptr;
}

bool FileOpsSelf::refuse(Fault fault) {
  if (!reporter.error) {
    reporter.setError(readsAsUnreadable(fault) ? "Error reading file" : "Package damaged ",
                      fileName.c_str());
  }
  return false;
}
