#include "stub/stub_run.h"

#include "common/msg_inf_err.h"
#include "platform/disk_space.h"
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

  // A damaged or truncated package is refused before anything is written.
  package.readHeader();
  bool sound = package.readSettings();
  Interpreter interpreter(package.records.settings);
  uint16_t attribute = interpreter.colorAttribute();
  ProgressCallback show = selectDisplay(interpreter.progressMode());
  sound = sound && package.readEntries() && package.checkIntegrity();
  if (!sound || reporter.error) return failed(screen);
  char16_t current[RootRoom];
  if (!platform::currentFolderWide(current, RootRoom)) current[0] = u'\0';
  if (!checkFreeSpace(package.records.entries, package.layout.codePage, current, query)) {
    return failed(screen);
  }

  screen.setCodePage(package.layout.codePage);
  ProgressDisplay display(screen);
  bool written = package.extractFiles(Progress{display, show, attribute});
  package.close();
  return written ? 0 : 1;
}
