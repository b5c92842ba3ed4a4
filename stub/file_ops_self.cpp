#include "stub/file_ops_self.h"

#include <string.h>

#include "common/byte_view.h"
#include "common/entry_rules.h"
#include "common/msg_inf_err.h"
#include "common/package_check.h"
#include "platform/own_program.h"
#include "stub/entry_paths.h"

namespace {

// The most whole records a batch takes, as the package has always been read.
constexpr uint32_t SettingsBatch = 5241;
constexpr uint32_t EntriesBatch = 480;
constexpr uint64_t FarthestSeek = 0x7FFFFFFF;

bool terminated(const char (&field)[PathRoom]) { return memchr(field, '\0', PathRoom) != nullptr; }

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

uint64_t dataAreaEnd(const PackageHeader& header, const RecordList<FileEntry>& entries) {
  uint64_t end = uint64_t{header.dataOffset} + header.settingsSize + header.entriesSize;
  for (const FileEntry& entry : entries) end += entry.size;
  return end;
}

bool FileOpsSelf::checkDataArea(const PackageHeader& header, const RecordList<FileEntry>& entries,
                                uint32_t codePage) {
  for (const FileEntry& entry : entries) {
    if (!terminated(entry.name) || !terminated(entry.folder)) return unreadable();
    EntryPath path;
    if (!entryPath(entry, codePage, &path)) return damaged();
    // A name that could leave its folder, or name none, marks a damaged package.
    if (!bareEntryName(path.text + path.nameStart)) return unreadable();
    if (!storableTime(entry.modified)) return damaged();
  }
  return holds(dataAreaEnd(header, entries));
}

bool FileOpsSelf::checkIntegrity(const PackageHeader& header,
                                 const RecordList<SettingRecord>& settings,
                                 const RecordList<FileEntry>& entries) {
  int32_t found = findSetting(settings.begin(), settings.count(), CheckKey);
  if (found < 0) return true;
  uint32_t expected = 0;
  if (!parseCheck(settings[static_cast<uint32_t>(found)].value, &expected)) return damaged();
  DataAreaHash hash(settingValueOffset(static_cast<uint32_t>(found)));
  // Read exactly to the end: the file stays open for the extraction.
  seekFar(header.dataOffset);
  for (uint64_t left = dataAreaEnd(header, entries) - header.dataOffset; left > 0;) {
    uint32_t block = left < BufferSize ? static_cast<uint32_t>(left) : BufferSize;
    if (!reporter.error && readBlock(block) != block) unreadable();
    if (reporter.error) return false;
    hash.update(buffer, block);
    left -= block;
  }
  length = 0;
  return hash.digest() == expected || damaged();
}

bool FileOpsSelf::damaged() {
  reporter.setError("Package damaged ", fileName.c_str());
  return false;
}

void FileOpsSelf::seekFar(uint64_t offset) {
  if (offset > FarthestSeek) {
    reporter.setError("Error move in file", fileName.c_str());
  } else {
    seekTo(static_cast<int32_t>(offset));
  }
}

bool FileOpsSelf::holds(uint64_t end) { return (file && end <= fileStat.size) || unreadable(); }

bool FileOpsSelf::unreadable() {
  reporter.setError("Error reading file", fileName.c_str());
  return false;
}
