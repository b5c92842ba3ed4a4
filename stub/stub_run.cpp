#include "stub/stub_run.h"

#include "common/format/entry_paths.h"
#include "stub/own_package.h"
#include "stub/package_run.h"
#include "stub/settings_reader.h"

namespace {

int failed(Reporter& report, platform::ConsoleScreen& screen) {
  showFailure(report, screen);
  return 1;
}

// Each file's bytes on the volume of the folder it goes to, the folder named
// as the package has it; the entry's reserved field keeps, from here on, the
// volume's number for the extraction. An entry whose path does not convert is
// left to the extraction, which stops there.
bool roomForEntries(Reporter& report, PackageRecords& records, uint32_t codePage,
                    VolumeQuery query) {
  FreeSpaceCheck check(report, query);
  for (FileEntry& entry : records.entries) {
    EntryPath wide;
    if (!entryPath(entry, codePage, &wide)) continue;
    wide.text[wide.nameStart] = u'\0';
    entry.reserved1 = check.add(wide.text, entry.folder[0] ? entry.folder : ".", entry.size);
    if (!entry.reserved1) return false;
  }
  return true;
}

}  // namespace

int runStub(Reporter& report, const char* path, platform::ConsoleScreen& screen, VolumeQuery query,
            const char16_t* commandLine) {
  OwnPackage package(report, path);
  if (!package.file) return failed(report, screen);

  // A damaged or truncated package is refused before anything is written.
  package.readHeader();
  if (!package.readSettings()) return failed(report, screen);
  PackageRun run(report, package.records.settings, commandLine, package.layout.codePage);
  int answer;
  if (run.answered(screen, &answer)) return answer;
  run.quietenIfAsked();
  SettingsReader settingsReader(package.records.settings);
  uint16_t attribute = settingsReader.colorAttribute();
  ProgressCallback show = selectDisplay(settingsReader.value(ProgressKey));
  bool sound = package.readEntries() && package.checkIntegrity();
  if (!sound || report.error) return failed(report, screen);
  // The messages from here on may name the package's folders.
  screen.setCodePage(package.layout.codePage);
  if (!run.placeFiles(package.records.entries) ||
      !roomForEntries(report, package.records, package.layout.codePage, query)) {
    return failed(report, screen);
  }

  ProgressDisplay display(screen);
  bool written = package.extractFiles(Progress{display, show, attribute});
  package.close();
  return run.finish(written, screen);
}
