#include "stub/stub_run.h"

#include "common/msg_inf_err.h"
#include "stub/file_ops_self.h"
#include "stub/interpreter.h"

namespace {

int failed() {
  reporter.show();
  return 1;
}

}  // namespace

int runStub(const char* path, platform::ConsoleScreen& screen, FreeSpaceQuery query) {
  FileOpsSelf package(path);
  if (!package.file) return failed();

  PackageHeader header;
  package.readHeader(&header);
  RecordList<SettingRecord> settings;
  package.readSettings(header, &settings);
  Interpreter interpreter(settings);
  uint16_t attribute = interpreter.colorAttribute();
  ProgressCallback show = selectDisplay(interpreter.progressMode());
  RecordList<FileEntry> entries;
  package.readEntries(header, &entries);

  // A damaged or truncated package is refused before anything is written.
  if (reporter.error || !package.checkDataArea(header, entries)) return failed();
  char ownDrive[3];
  driveOf(package.fileName.c_str(), ownDrive);
  if (!checkFreeSpace(entries, ownDrive, query)) return failed();

  ProgressDisplay display(screen);
  bool written = package.extractFiles(header, entries, Progress{display, show, attribute});
  package.close();
  return written ? 0 : 1;
}
