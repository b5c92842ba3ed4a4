#include "common/msg_inf_err.h"
#include "platform/output_file.h"
#include "stub/content_stream.h"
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

// Copies the entry's bytes into `out` block by block, reporting each block.
bool copyContents(ContentStream& contents, intptr_t out, const FileEntry& entry,
                  const Progress& progress, const char* path, const char* packagePath) {
  for (uint32_t done = 0; done < entry.size;) {
    uint32_t block = entry.size - done < BufferSize ? entry.size - done : BufferSize;
    // A block may end in the next window: then it is written in two pieces.
    for (uint32_t got = 0; got < block;) {
      const uint8_t* bytes = nullptr;
      uint32_t n = contents.next(block - got, &bytes);
      if (n == 0) {
        reporter.setError("Error reading file", packagePath);
        return false;
      }
      if (!platform::writeOutput(out, bytes, n)) {
        reporter.setError("Error wtite in file:", path);
        return false;
      }
      got += n;
    }
    done += block;
    if (progress.show) (progress.display.*progress.show)(entry.size, done, progress.attribute);
  }
  return true;
}

// Writes one entry's file with its time; its attribute bits once it is closed.
bool writeEntry(ContentStream& contents, const EntryPath& wide, const FileEntry& entry,
                const Progress& progress, const char* path, const char* packagePath) {
  bool existed = false;
  intptr_t out = platform::createOutput(wide.text, entry.attributes, &existed);
  if (out == platform::NoOutput) {
    reporter.setError("File not create ", path);
    return false;
  }
  Text line("install ");
  line.append(path);
  line.append(' ');
  progress.display.screen().writeText(line.c_str());

  bool copied = copyContents(contents, out, entry, progress, path, packagePath);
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
  if (!exact && !platform::setFileBits(wide.text, entry.attributes)) {
    reporter.setError("Error with set dtate modify ", path);
    return false;
  }
  return true;
}

}  // namespace

void showFailure(platform::ConsoleScreen& screen) {
  Text line(reporter.message);
  line.append('\n');
  screen.writeText(line.c_str());
  reporter.error = false;
}

bool FileOpsSelf::extractFiles(const PackageHeader& header, const RecordList<FileEntry>& entries,
                               uint32_t codePage, const Progress& progress) {
  platform::ConsoleScreen& screen = progress.display.screen();
  uint64_t start = uint64_t{header.dataOffset} + header.settingsSize + header.entriesSize;
  ContentStream contents(file, start, dataAreaEnd(header, entries));
  FolderLevels levels;
  for (const FileEntry& entry : entries) {
    Text path(entry.folder);
    path.append(entry.name);
    EntryPath wide;
    if (!entryPath(entry, codePage, &wide)) {
      damaged();
    } else if (!levels.make(wide)) {
      reporter.setError("Not create directory", path.c_str());
    } else if (writeEntry(contents, wide, entry, progress, path.c_str(), fileName.c_str())) {
      screen.writeText("successfully.\n");
      continue;
    }
    showFailure(screen);
    return false;
  }
  return true;
}
