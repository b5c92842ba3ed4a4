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

// Copies exactly `size` bytes of the open `source` to the package; a source
// that ends early or goes on past them is a read failure.
void copyContents(FileOperations& source, uint32_t size, FileOperations& package) {
  uint32_t left = size;
  while (left > 0 && !reporter.error) {
    uint32_t got = source.readBlock(left < BufferSize ? left : BufferSize);
    if (reporter.error) return;
    if (got == 0) break;
    if (fwrite(source.buffer, 1, got, package.file) != got) {
      reporter.setError("Error wtite in file:", package.fileName.c_str());
      return;
    }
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
  for (const FileEntry& e : entries) {
    FileOperations source;
    source.openRead(e.name);
    if (!reporter.error) copyContents(source, e.size, package);
    source.close();
    if (showPending()) return false;
  }
  if (fflush(package.file) != 0) {
    reporter.setError("Error wtite in file:", package.fileName.c_str());
  }
  return !showPending();
}
