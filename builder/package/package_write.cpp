// Writing the data area into the package file opened for update.
#include <stdio.h>
#include <string.h>

#include <string>

#include "builder/package/package_builder.h"
#include "builder/package/record_blocks.h"
#include "common/msg_inf_err.h"
#include "platform/path_parts.h"

namespace {

// The bare file name and extension of a source path, as the stub creates it.
void keepBareName(FileEntry& e) {
  platform::PathParts parts;
  if (!platform::splitPath(e.name, &parts)) return;  // collecting refused such paths
  std::string bare = std::string(parts.name) + parts.extension;
  memset(e.name, 0, sizeof e.name);
  memcpy(e.name, bare.c_str(), bare.size() < PathRoom ? bare.size() : PathRoom - 1);
}

// Prints a pending message; true when there was one.
bool showPending() {
  if (!reporter.error) return false;
  reporter.show();
  return true;
}

// Small pieces are gathered in the package's buffer so that many small files
// go out in few writes; full blocks go out from the source's buffer directly.
bool passOn(FileOperations& source, uint32_t got, FileOperations& package) {
  if (got <= BufferSize - package.length && got < BufferSize) {
    package.appendBlock(source.buffer, got);
    if (package.length == BufferSize) flushRecords(package);
    return !reporter.error;
  }
  flushRecords(package);
  if (fwrite(source.buffer, 1, got, package.file) != got) {
    reporter.setError("Error wtite in file:", package.fileName.c_str());
  }
  return !reporter.error;
}

// Copies exactly `size` bytes of the open `source` to the package; a source
// that ends early or goes on past them is a read failure.
void copyContents(FileOperations& source, uint32_t size, FileOperations& package) {
  // Blocks are read straight into the object's own buffer; a stream buffer would
  // only add a copy (and, for small files, the cost of setting it up).
  setvbuf(source.file, nullptr, _IONBF, 0);
  uint32_t left = size;
  while (left > 0 && !reporter.error) {
    uint32_t got = source.readBlock(left < BufferSize ? left : BufferSize);
    if (reporter.error) return;
    if (got == 0) break;
    if (!passOn(source, got, package)) return;
    left -= got;
  }
  if (left > 0 || source.readBlock(1) > 0) {
    reporter.setError("Error reading file", source.fileName.c_str());
  }
}

}  // namespace

bool PackageBuilder::writeDataArea(FileOperations& package) {
  package.appendBlock(&header, sizeof header);
  package.seekTo(static_cast<int32_t>(HeaderOffset));
  package.writeBlock(sizeof header);
  package.length = 0;
  package.seekTo(static_cast<int32_t>(header.dataOffset));
  for (const SettingRecord& record : settings) appendRecord(package, &record, sizeof record);
  flushRecords(package);
  if (showPending()) return false;

  std::vector<FileEntry> written = entries;
  for (FileEntry& e : written) {
    keepBareName(e);
    appendRecord(package, &e, sizeof e);
  }
  flushRecords(package);
  return !showPending();
}

bool PackageBuilder::writeContents(FileOperations& package) {
  package.seekTo(
      static_cast<int32_t>(header.dataOffset + header.settingsSize + header.entriesSize));
  if (showPending()) return false;
  // One source object for all entries: its buffer is obtained once, not per file.
  FileOperations source;
  for (const FileEntry& e : entries) {
    source.openRead(e.name);
    if (!reporter.error) copyContents(source, e.size, package);
    if (source.file) fclose(source.file);
    source.file = nullptr;
    source.fileName.clear();
    if (showPending()) return false;
  }
  flushRecords(package);
  if (fflush(package.file) != 0) {
    reporter.setError("Error wtite in file:", package.fileName.c_str());
  }
  return !showPending();
}
