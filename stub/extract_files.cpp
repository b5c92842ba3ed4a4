#include "common/format/entry_paths.h"
#include "common/install/entry_writer.h"
#include "common/messages.h"
#include "platform/worker_thread.h"
#include "stub/own_package.h"

namespace {

// The stub's lines for a file: "install PATH " once it is created, then the
// progress after every piece written.
class InstallLine : public WriteObserver {
 public:
  InstallLine(const Progress& progress, const FileEntry& entry, const char* path)
      : progress_(progress), entry_(entry), path_(path) {}

  void created() override { progress_.display.showInstall(path_, progress_.show); }
  void wrote(uint32_t done) override {
    if (progress_.show) (progress_.display.*progress_.show)(entry_.size, done, progress_.attribute);
  }

 private:
  // The observer borrows all three, so it must not outlive the loop pass that owns the path text.
  const Progress& progress_;
  const FileEntry& entry_;
  const char* path_;
};

}  // namespace

void showFailure(Reporter& report, platform::ConsoleScreen& screen) {
  // The screen holds a line's end for the text after it: one write either way.
  screen.writeText(report.message.c_str());
  screen.writeText("\n");
  report.error = false;
}

bool OwnPackage::extractFiles(const Progress& progress) {
  platform::ConsoleScreen& screen = progress.display.screen();
  FolderLevels levels;
  PackageContents contents(report, *this, layout, records.blocks.begin(),
                           platform::processorCount());
  for (const FileEntry& entry : records.entries) {
    Text path(entry.folder);
    path.append(entry.name);
    EntryPath wide;
    InstallLine line(progress, entry, path.c_str());
    if (!entryPath(entry, layout.codePage, &wide)) {
      refuse(Fault::NameUndecodable);
    } else if (!contents.ready(entry.size)) {
      // Nothing is made for a file whose first bytes do not decode.
    } else if (!levels.make(wide.text, wide.levelEnd)) {
      report.setError(msg::NotCreateDirectory, path.c_str());
    } else if (writeEntryFile(contents, entry, wide.text, entry.reserved1, path.c_str(), line)) {
      screen.writeText(msg::Successfully);
      continue;
    }
    showFailure(report, screen);
    return false;
  }
  return true;
}
