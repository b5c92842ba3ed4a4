// Writing the data area into the package file opened for update.
#include <stdio.h>
#include <string.h>

#include <string>
#include <utility>

#include "builder/files/shown_message.h"
#include "builder/package/package_builder.h"
#include "builder/package/record_buffer.h"
#include "common/messages.h"
#include "platform/helper_thread.h"
#include "platform/path_parts.h"
#include "platform/source_copy.h"

namespace {

// Below this size a source goes through the buffer loop, which hashes full
// buffers beside it: measured, that beats the kernel copy, whose reader maps
// and unmaps every source, up to some MiB (for 1 MiB files by a fifth).
constexpr uint32_t KernelCopyMin = 8u << 20;

// Small pieces are gathered in the package's buffer so that many small files
// go out in few writes; full buffers go out from the source's directly.
bool passOn(FileOperations& source, uint32_t got, FileOperations& package) {
  if (got <= BufferSize - package.length && got < BufferSize) {
    package.appendToBuffer(source.buffer, got);
    if (package.length == BufferSize) flushRecords(package);
    return !package.report.error;
  }
  flushRecords(package);
  if (fwrite(source.buffer, 1, got, package.file) != got) {
    package.report.setError(msg::ErrorWriteInFile, package.fileName.c_str());
  }
  return !package.report.error;
}

// A full buffer is hashed on the helper thread while the next one is read and
// this one written; smaller pieces are summed here, where handing them over
// would cost more than it saves.
struct SumJob {
  PackageSums* sums;
  const uint8_t* bytes;
  uint32_t n;
};

void sumBeside(SumJob& job, const uint8_t* bytes, uint32_t n) {
  platform::waitBeside();  // the sums take the bytes in order
  job.bytes = bytes;
  job.n = n;
  auto run = [](void* j) {
    SumJob* s = static_cast<SumJob*>(j);
    s->sums->add(s->bytes, s->n);
  };
  if (n < BufferSize || !platform::runBeside(run, &job)) job.sums->add(bytes, n);
}

// The buffer loop: `size` bytes of the open `source` through its buffer,
// summed as they pass; the next buffer's worth goes into `spare` while one is hashed.
uint32_t copyThroughBuffer(FileOperations& source, FileOperations& spare, uint32_t size,
                           FileOperations& package, SumJob& job, ProgressObserver* progress) {
  uint32_t left = size;
  while (left > 0 && !source.report.error) {
    uint32_t got = source.readIntoBuffer(left < BufferSize ? left : BufferSize);
    if (source.report.error || got == 0) break;
    sumBeside(job, source.buffer, got);
    if (!passOn(source, got, package)) break;
    if (progress) progress->moved(got);
    left -= got;
    std::swap(source.buffer, spare.buffer);
  }
  return left;
}

// What sees the kernel's copy pass: the sums, and the progress while it lasts.
struct KernelReader {
  PackageSums* sums;
  ProgressObserver* progress;

  static void read(void* context, const uint8_t* bytes, size_t n) {
    KernelReader* reader = static_cast<KernelReader*>(context);
    reader->sums->add(bytes, n);
    if (reader->progress) reader->progress->moved(n);
  }
};

// The kernel's copy, where it takes these files; false when it refused and
// nothing was moved.
bool copyInKernel(FileOperations& source, uint32_t size, FileOperations& package, PackageSums& sums,
                  ProgressObserver* progress) {
  flushRecords(package);
  if (source.report.error) return true;
  KernelReader reader = {&sums, progress};
  switch (platform::copyInKernel(source.file, package.file, size, KernelReader::read, &reader)) {
    case platform::KernelCopy::Refused:
      return false;
    case platform::KernelCopy::ReadFailed:
      source.report.setError(msg::ErrorReadingFile, source.fileName.c_str());
      break;
    case platform::KernelCopy::WriteFailed:
      source.report.setError(msg::ErrorWriteInFile, package.fileName.c_str());
      break;
    case platform::KernelCopy::Done:
      break;
  }
  return true;
}

// Copies exactly `size` bytes of the open `source` to the package; a source
// that ends early or goes on past them is a read failure.
void copyContents(FileOperations& source, FileOperations& spare, uint32_t size,
                  FileOperations& package, SumJob& job, bool inKernel, ProgressObserver* progress) {
  // Sources are read straight into the object's own buffer; a stream buffer would
  // only add a copy (and, for small files, the cost of setting it up).
  setvbuf(source.file, nullptr, _IONBF, 0);
  bool moved =
      inKernel && size >= KernelCopyMin && copyInKernel(source, size, package, *job.sums, progress);
  uint32_t left = moved ? 0 : copyThroughBuffer(source, spare, size, package, job, progress);
  if (source.report.error) return;
  if (left > 0 || source.readIntoBuffer(1) > 0) {
    source.report.setError(msg::ErrorReadingFile, source.fileName.c_str());
  }
}

}  // namespace

void openSource(FileOperations& source, const char* path) {
  int failure = 0;
  source.file = platform::openSource(path, &failure);
  source.fileName.assign(path);
  if (!source.file) {
    source.report.setError(failureMessage(failure, msg::FileNotOpened), path);
  }
}

bool showIfPending(Reporter& report) {
  if (!report.error) return false;
  showMessage(report);
  return true;
}

std::string packagedName(const char* source) {
  platform::PathParts parts;
  if (!platform::splitPath(source, &parts)) return std::string();  // collecting refused such paths
  return std::string(parts.name) + parts.extension;
}

bool PackageBuilder::writeDataArea(FileOperations& package) {
  int32_t check = findSetting(settings.data(), static_cast<uint32_t>(settings.size()), CheckKey);
  sums = PackageSums(header.dataOffset,
                     check >= 0 ? settingValueOffset(static_cast<uint32_t>(check)) : UINT64_MAX);
  uint8_t headerBytes[HeaderSize];
  encodeHeader(header, headerBytes);
  package.appendToBuffer(headerBytes, HeaderSize);
  package.seekTo(static_cast<int32_t>(HeaderOffset));
  package.writeBuffer(HeaderSize);
  package.length = 0;
  package.seekTo(static_cast<int32_t>(header.dataOffset));
  for (const SettingRecord& record : settings) {
    uint8_t bytes[SettingRecordSize];
    encodeSetting(record, bytes);
    sums.add(bytes, SettingRecordSize);
    appendRecord(package, bytes, SettingRecordSize);
  }
  flushRecords(package);
  if (showIfPending(report)) return false;

  for (uint32_t at = 0; at < entryArea.size();) {
    uint32_t n = static_cast<uint32_t>(entryArea.size() - at);
    n = n < FileEntrySize ? n : FileEntrySize;
    sums.add(entryArea.data() + at, n);
    appendRecord(package, entryArea.data() + at, n);
    at += n;
  }
  flushRecords(package);
  return !showIfPending(report);
}

bool PackageBuilder::writeContents(FileOperations& package) {
  package.seekTo(
      static_cast<int32_t>(header.dataOffset + header.settingsSize + header.entriesSize));
  if (showIfPending(report)) return false;
  // One source object for all entries: its buffers are obtained once, not per file.
  FileOperations source(report), spare(report);
  source.allocBuffer();
  spare.allocBuffer();
  SumJob job = {&sums, nullptr, 0};
  uint64_t total = 0;
  for (const FileEntry& e : entries) total += e.size;
  ProgressSpan span(progress, total, static_cast<uint32_t>(entries.size()));
  struct Drain {  // no hashing may outlive the buffers or go past the return
    ~Drain() { platform::waitBeside(); }
  } drain;
  for (const FileEntry& e : entries) {
    openSource(source, e.name);
    if (!report.error) copyContents(source, spare, e.size, package, job, inKernel, progress);
    if (source.file) fclose(source.file);
    source.file = nullptr;
    source.fileName.clear();
    if (showIfPending(report)) return false;
    if (progress) progress->fileDone();
  }
  flushRecords(package);
  platform::waitBeside();
  if (fflush(package.file) != 0) {
    report.setError(msg::ErrorWriteInFile, package.fileName.c_str());
  }
  return !showIfPending(report);
}
