#include "common/msg_inf_err.h"
#include "platform/file_stamp.h"
#include "stub/file_ops_self.h"

namespace {

// Shows the pending message and closes the file being written.
bool stop(FileOperations* out) {
  reporter.show();
  out->close();
  return false;
}

}  // namespace

bool FileOpsSelf::extractFiles(const PackageHeader& header, const RecordList<FileEntry>& entries,
                               const Progress& progress) {
  seekFar(uint64_t{header.dataOffset} + header.settingsSize + header.entriesSize);
  FileOperations out;
  if (reporter.error) return stop(&out);
  platform::ConsoleScreen& screen = progress.display.screen();
  for (const FileEntry& entry : entries) {
    Text path(entry.folder);
    path.append(entry.name);
    out.createWrite(path.c_str());
    if (reporter.error) return stop(&out);

    Text line("install ");
    line.append(path.c_str());
    line.append(' ');
    screen.writeText(line.c_str());

    for (uint32_t done = 0; done < entry.size;) {
      uint32_t block = entry.size - done < BufferSize ? entry.size - done : BufferSize;
      // A package cut short must not leave stale buffer bytes in the file.
      if (readBlock(block) != block && !reporter.error) {
        reporter.setError("Error reading file", fileName.c_str());
      }
      if (reporter.error) return stop(&out);
      out.writeFrom(buffer, block);
      if (reporter.error) return stop(&out);
      done += block;
      if (progress.show) (progress.display.*progress.show)(entry.size, done, progress.attribute);
      length = 0;
    }
    out.close();

    setTimeAndAttributes(path.c_str(), entry.attributes, entry.modified);
    if (reporter.error) {
      reporter.show();
      return false;
    }
    screen.writeText("successfully.\n");
  }
  return true;
}

void setTimeAndAttributes(const char* path, uint32_t attributes, int64_t modified) {
  switch (platform::stampFile(path, modified, attributes)) {
    case platform::StampResult::NotOpened:
      reporter.setError("Error with set dtate modify ", path);
      break;
    case platform::StampResult::NotClosed:
      reporter.setError("Error close file ", path);
      break;
    case platform::StampResult::Done:
      break;
  }
}
