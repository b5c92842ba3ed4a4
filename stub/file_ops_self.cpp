#include "stub/file_ops_self.h"

#include <string.h>

#include "common/byte_view.h"
#include "common/msg_inf_err.h"
#include "platform/own_program.h"

namespace {

// The most whole records a batch takes, as the package has always been read.
constexpr uint32_t SettingsBatch = 5241;
constexpr uint32_t EntriesBatch = 480;
constexpr uint64_t FarthestSeek = 0x7FFFFFFF;

bool terminated(const char (&field)[PathRoom]) { return memchr(field, '\0', PathRoom) != nullptr; }

// A name that could leave its folder, or name none, marks a damaged package.
bool bareName(const char (&name)[PathRoom]) {
  if (!terminated(name) || name[0] == '\0') return false;
  if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) return false;
  return strpbrk(name, "\\/:") == nullptr;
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

void FileOpsSelf::readHeader(PackageHeader* header) {
  *header = {};
  seekTo(static_cast<int32_t>(HeaderOffset));
  uint32_t got = readBlock(sizeof(PackageHeader));
  if (buffer && got == sizeof(PackageHeader)) {
    ByteView bytes(buffer, got);
    bytes.u32(0, &header->dataOffset);
    bytes.u32(4, &header->settingsSize);
    bytes.u32(8, &header->entriesSize);
  }
  length = 0;
}

void FileOpsSelf::readSettings(const PackageHeader& header, RecordList<SettingRecord>* settings) {
  uint32_t count = header.settingsSize / SettingRecordSize;
  if (count == 0) return;
  if (!holds(uint64_t{header.dataOffset} + header.settingsSize)) return;
  readRecords(header.dataOffset, count, SettingsBatch, settings);
}

void FileOpsSelf::readEntries(const PackageHeader& header, RecordList<FileEntry>* entries) {
  uint32_t count = header.entriesSize / FileEntrySize;
  if (count == 0) return;
  uint64_t start = uint64_t{header.dataOffset} + header.settingsSize;
  if (!holds(start + header.entriesSize)) return;
  readRecords(start, count, EntriesBatch, entries);
}

template <typename Record>
void FileOpsSelf::readRecords(uint64_t offset, uint32_t count, uint32_t batch,
                              RecordList<Record>* list) {
  seekFar(offset);
  if (reporter.error) return;
  for (uint32_t taken = 0; taken < count;) {
    uint32_t n = count - taken < batch ? count - taken : batch;
    uint32_t wanted = n * static_cast<uint32_t>(sizeof(Record));
    if (readBlock(wanted) != wanted) {
      if (!reporter.error) reporter.setError("Error reading file", fileName.c_str());
      length = 0;
      return;
    }
    list->appendBytes(buffer, n);
    length = 0;
    taken += n;
  }
}

bool FileOpsSelf::checkDataArea(const PackageHeader& header, const RecordList<FileEntry>& entries) {
  uint64_t end = uint64_t{header.dataOffset} + header.settingsSize + header.entriesSize;
  for (const FileEntry& entry : entries) {
    if (!bareName(entry.name) || !terminated(entry.folder)) {
      reporter.setError("Error reading file", fileName.c_str());
      return false;
    }
    end += entry.size;
  }
  return holds(end);
}

void FileOpsSelf::seekFar(uint64_t offset) {
  if (offset > FarthestSeek) {
    reporter.setError("Error move in file", fileName.c_str());
  } else {
    seekTo(static_cast<int32_t>(offset));
  }
}

bool FileOpsSelf::holds(uint64_t end) {
  if (file && end <= fileStat.size) return true;
  reporter.setError("Error reading file", fileName.c_str());
  return false;
}
