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
  PackageRecords records;
  PackageLayout layout;
  Fault fault = judgePackage(package, &records, &layout);
  if (fault != Fault::None) {
    package.refuse(fault);
    return failed(screen);
  }
  Interpreter interpreter(records.settings);
  uint16_t attribute = interpreter.colorAttribute();
  ProgressCallback show = selectDisplay(interpreter.progressMode());
  char16_t current[RootRoom];
  if (!platform::currentFolder(current, RootRoom)) current[0] = u'\0';
  if (!checkFreeSpace(records.entries, layout.codePage, current, query)) return failed(screen);

  screen.setCodePage(layout.codePage);
  ProgressDisplay display(screen);
  bool written = package.extractFiles(layout, records.entries, Progress{display, show, attribute});
  package.close();
  return written ? 0 : 1;
}
