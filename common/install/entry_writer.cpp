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

}  // namespace

[[gnu::noinline]] bool FolderLevels::make(char16_t* path, size_t levelEnd) {
  char16_t kept = path[levelEnd];
  path[levelEnd] = u'\0';
  size_t i = 0;
  while (i < levelEnd && i < LastFolderRoom && last_[i] == path[i]) ++i;
  bool same = i == levelEnd && i < LastFolderRoom && last_[i] == u'\0';
  bool made = same || levelEnd == 0 || makeLevels(path, levelEnd);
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

[[gnu::noinline]] bool writeEntryFile(PackageContents& contents, const FileEntry& entry,
                                      const char16_t* path, uint32_t tree, const char* shown,
                                      WriteObserver& observer) {
  intptr_t out = platform::createOutput(path, tree);
  const char* failure = msg::FileNotCreate;
  if (out != platform::NoOutput) {
    observer.created();
    if (!copyContents(contents, entry, out, shown, observer)) {
      failure = nullptr;  // recorded already
      // Through the handle that wrote it: a reader holding the file open is no obstacle.
    } else if (!platform::stampOutput(out, entry.modified, entry.attributes)) {
      failure = msg::ErrorSetTime;
    } else if (platform::placeOutput(out, path)) {
      return true;
    }
    platform::discardOutput(out);
  }
  if (failure) contents.report().setError(failure, shown);
  return false;
}
