#include "stub/stub_run.h"

#include "common/format/entry_paths.h"
#include "common/reporter.h"
#include "stub/own_package.h"
#include "stub/package_run.h"
#include "stub/settings_reader.h"

namespace {

int failed(platform::ConsoleScreen& screen) {
  showFailure(screen);
  return 1;
}

// Each file's bytes on the volume of the folder it goes to, the folder named
// as the package has it. An entry whose path does not convert is left to the
// extraction, which stops there.
bool roomForEntries(const PackageRecords& records, uint32_t codePage, VolumeQuery query) {
  FreeSpaceCheck check(query);
  for (const FileEntry& entry : records.entries) {
    EntryPath wide;
    if (!entryPath(entry, codePage, &wide)) continue;
    wide.text[wide.nameStart] = u'\0';
    if (!check.add(wide.text, entry.folder[0] ? entry.folder : ".", entry.size)) return false;
  }
  return true;
}

// The run once the settings are read: the rest of the judgement, the folders,
// the room, the files and the program.
int install(OwnPackage& package, PackageRun& run, platform::ConsoleScreen& screen,
            VolumeQuery query) {
  SettingsReader settingsReader(package.records.settings);
  uint16_t attribute = settingsReader.colorAttribute();
  ProgressCallback show = selectDisplay(settingsReader.value(ProgressKey));
  bool sound = package.readEntries() && package.checkIntegrity();
  if (!sound || reporter.error) return failed(screen);
  // The messages from here on may name the package's folders.
  screen.setCodePage(package.layout.codePage);
  if (!run.placeFiles(package.records.entries) ||
      !roomForEntries(package.records, package.layout.codePage, query)) {
    return failed(screen);
  }

  ProgressDisplay display(screen);
  bool written = package.extractFiles(Progress{display, show, attribute});
  package.close();
  return run.finish(written, screen);
}

}  // namespace

int runStub(const char* path, platform::ConsoleScreen& console, VolumeQuery query,
            const char16_t* commandLine) {
  OwnPackage package(path);
  if (!package.file) return failed(console);

  // A damaged or truncated package is refused before anything is written.
  package.readHeader();
  if (!package.readSettings()) return failed(console);
  PackageRun run(package.records.settings, commandLine, package.layout.codePage);
  int answer;
  return run.answered(console, &answer) ? answer
                                        : install(package, run, run.screen(console), query);
}
