#include "common/install/entry_writer.h"

#include "common/file_operations.h"
#include "common/messages.h"
#include "platform/output_file.h"

namespace {

bool isSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// The end of the level above the one ending at `end` (both up to their last
// separator); 0 when there is none to make: a root exists.
size_t parentEnd(const char16_t* path, size_t end) {
  while (end > 0 && isSeparator(path[end - 1])) --end;
  while (end > 0 && !isSeparator(path[end - 1])) --end;
  bool root = end <= 1 || (end == 3 && path[1] == u':');
  return root ? 0 : end;
}

bool copyContents(PackageContents& contents, const FileEntry& entry, intptr_t out,
                  const char* shown, WriteObserver& observer) {
  for (uint32_t done = 0; done < entry.size;) {
    uint32_t piece = entry.size - done < BufferSize ? entry.size - done : BufferSize;
    const uint8_t* bytes = contents.next(piece, &piece);
    if (!bytes) return false;
    if (!platform::writeOutput(out, bytes, piece)) {
      contents.report().setError(msg::ErrorWriteInFile, shown);
      return false;
    }
    done += piece;
    observer.wrote(done);
  }
  return true;
}

// Everything after the file is made; false, recorded, at the first failure.
bool fillOutput(PackageContents& contents, const FileEntry& entry, intptr_t out, bool existed,
                const char16_t* path, const char* shown, WriteObserver& observer) {
  bool copied = copyContents(contents, entry, out, shown, observer);
  Reporter& report = contents.report();
  // Through the handle that wrote it: a reader holding the file open is no obstacle.
  bool stamped = copied && platform::stampOutput(out, entry.modified);
  bool closed = platform::closeOutput(out);
  if (!copied) return false;
  if (!stamped) {
    report.setError(msg::ErrorSetTime, shown);
    return false;
  }
  if (!closed) {
    report.setError(msg::ErrorWriteInFile, shown);
    return false;
  }
  // A new file got its bits when it was made; the system adds archive itself.
  bool exact = !existed && (entry.attributes & platform::ArchiveBit);
  if (!exact && !platform::setFileBits(path, entry.attributes)) {
    report.setError(msg::ErrorSetTime, shown);
    return false;
  }
  return true;
}

}  // namespace

bool FolderLevels::make(char16_t* path, size_t levelEnd) {
  if (levelEnd == 0) return true;
  char16_t kept = path[levelEnd];
  path[levelEnd] = u'\0';
  size_t i = 0;
  while (i < levelEnd && i < LastFolderRoom && last_[i] == path[i]) ++i;
  bool same = i == levelEnd && i < LastFolderRoom && last_[i] == u'\0';
  bool made = same || makeLevels(path, levelEnd);
  if (made && !same) {
    bool fits = levelEnd < LastFolderRoom;
    for (i = 0; fits && i <= levelEnd; ++i) last_[i] = path[i];
    if (!fits) last_[0] = u'\0';
  }
  path[levelEnd] = kept;
  return made;
}

// The deepest level first: in the usual case its parent is there.
bool FolderLevels::makeLevels(char16_t* path, size_t end) {
  if (platform::makeFolderLevel(path)) return true;
  size_t parent = parentEnd(path, end);
  if (parent == 0) return false;
  char16_t kept = path[parent];
  path[parent] = u'\0';
  bool parentMade = makeLevels(path, parent);
  path[parent] = kept;
  return parentMade && platform::makeFolderLevel(path);
}

bool writeEntryFile(PackageContents& contents, const FileEntry& entry, const char16_t* path,
                    const char* shown, WriteObserver& observer) {
  bool existed = false;
  intptr_t out = platform::createOutput(path, entry.attributes, &existed);
  if (out == platform::NoOutput) {
    contents.report().setError(msg::FileNotCreate, shown);
    return false;
  }
  observer.created();
  if (fillOutput(contents, entry, out, existed, path, shown, observer)) return true;
  // Whatever was written would pass for the whole file.
  platform::removeOutput(path);
  return false;
}
