#include "common/msg_inf_err.h"
#include "platform/output_file.h"
#include "stub/entry_paths.h"
#include "stub/file_ops_self.h"

namespace {

// The folder level made for the previous entry, so that a run of files in one
// folder asks the system about it once.
class FolderLevels {
 public:
  /// Makes the path's folder level unless the previous entry made the same.
  bool make(EntryPath& path) {
    if (path.levelEnd == 0) return true;
    char16_t& after = path.text[path.levelEnd];
    char16_t kept = after;
    after = u'\0';
    bool same = made_ && sameAsLast(path.text);
    made_ = same || platform::makeFolderLevel(path.text);
    if (made_ && !same) remember(path.text);
    after = kept;
    return made_;
  }

 private:
  bool sameAsLast(const char16_t* level) const {
    size_t i = 0;
    for (; level[i] && level[i] == last_[i]; ++i) {
    }
    return level[i] == last_[i];
  }
  void remember(const char16_t* level) {
    size_t i = 0;
    for (; level[i]; ++i) last_[i] = level[i];
    last_[i] = u'\0';
  }

  char16_t last_[PathRoom] = {};
  bool made_ = false;
};

}  // namespace

void showFailure(platform::ConsoleScreen& screen) {
  Text line(reporter.message);
  line.append('\n');
  screen.writeText(line.c_str());
  reporter.error = false;
}

bool FileOpsSelf::copyContents(intptr_t out, const FileEntry& entry, const Progress& progress,
                               const char* path) {
  for (uint32_t done = 0; done < entry.size;) {
    uint32_t block = entry.size - done < BufferSize ? entry.size - done : BufferSize;
    // A package cut short must not leave stale buffer bytes in the file.
    uint32_t got = readBlock(block);
    length = 0;
    if (got != block && !reporter.error) unreadable();
    if (reporter.error) return false;
    if (!platform::writeOutput(out, buffer, block)) {
      reporter.setError("Error wtite in file:", path);
      return false;
    }
    done += block;
    if (progress.show) (progress.display.*progress.show)(entry.size, done, progress.attribute);
  }
  return true;
}

bool FileOpsSelf::writeEntry(const char16_t* wide, const FileEntry& entry, const Progress& progress,
                             const char* path) {
  bool existed = false;
  intptr_t out = platform::createOutput(wide, entry.attributes, &existed);
  if (out == platform::NoOutput) {
    reporter.setError("File not create ", path);
    return false;
  }
  Text line("install ");
  line.append(path);
  line.append(' ');
  progress.display.screen().writeText(line.c_str());

  bool copied = copyContents(out, entry, progress, path);
  // Through the handle that wrote it: a reader holding the file open is no obstacle.
  bool stamped = copied && platform::stampOutput(out, entry.modified);
  bool closed = platform::closeOutput(out);
  if (!copied) return false;
  if (!stamped) {
    reporter.setError("Error with set dtate modify ", path);
    return false;
  }
  if (!closed) {
    reporter.setError("Error wtite in file:", path);
    return false;
  }
  // A new file got its bits when it was made; the system adds archive itself.
  bool exact = !existed && (entry.attributes & platform::ArchiveBit);
  if (!exact && !platform::setFileBits(wide, entry.attributes)) {
    reporter.setError("Error with set dtate modify ", path);
    return false;
  }
  return true;
}

bool FileOpsSelf::extractFiles(const PackageHeader& header, const RecordList<FileEntry>& entries,
                               uint32_t codePage, const Progress& progress) {
  platform::ConsoleScreen& screen = progress.display.screen();
  seekFar(uint64_t{header.dataOffset} + header.settingsSize + header.entriesSize);
  FolderLevels levels;
  for (const FileEntry& entry : entries) {
    Text path(entry.folder);
    path.append(entry.name);
    EntryPath wide;
    if (!entryPath(entry, codePage, &wide)) {
      damaged();
    } else if (!levels.make(wide)) {
      reporter.setError("Not create directory", path.c_str());
    } else if (!reporter.error && writeEntry(wide.text, entry, progress, path.c_str())) {
      screen.writeText("successfully.\n");
      continue;
    }
    showFailure(screen);
    return false;
  }
  return true;
}
