#include "stub/stub_run.h"

#include "common/msg_inf_err.h"
#include "platform/disk_space.h"
#include "stub/entry_paths.h"
#include "stub/file_ops_self.h"
#include "stub/interpreter.h"

namespace {

int failed(platform::ConsoleScreen& screen) {
  showFailure(screen);
  return 1;
}

}  // namespace

int runStub(const char* path, platform::ConsoleScreen& screen, FreeSpaceQuery query) {
  FileOpsSelf package(path);
  if (!package.file) return failed(screen);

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
  if (reporter.error) return failed(screen);
  uint32_t codePage = 0;
  if (!namesCodePage(settings, &codePage)) {
    package.damaged();
    return failed(screen);
  }
  if (!package.checkDataArea(header, entries, codePage) ||
      !package.checkIntegrity(header, settings, entries)) {
    return failed(screen);
  }
  char16_t current[RootRoom];
  if (!platform::currentFolder(current, RootRoom)) current[0] = u'\0';
  if (!checkFreeSpace(entries, codePage, current, query)) return failed(screen);

  screen.setCodePage(codePage);
  ProgressDisplay display(screen);
  bool written =
      package.extractFiles(header, entries, codePage, Progress{display, show, attribute});
  package.close();
  return written ? 0 : 1;
}
