#include "stub/package_run.h"

#include "base/utf8_step.h"
#include "common/messages.h"
#include "common/reporter.h"
#include "platform/private_folder.h"
#include "stub/own_package.h"
#include "stub/run_program.h"

PackageRun::PackageRun(const RecordList<SettingRecord>& settings, const char16_t* commandLine,
                       PlaceLookup lookup)
    : lookup_(lookup) {
  readRunSettings(settings, &settings_);
  readSwitches(commandLine, settings_.switches, !settings_.run.empty(), &request_);
}

PackageRun::~PackageRun() {
  if (privateFolder_[0]) platform::removeFolderTree(privateFolder_);
}

bool PackageRun::answered(platform::ConsoleScreen& console, const char* packageName, int* code) {
  if (!request_.usage && !request_.wrong) return false;
  *code = request_.usage ? 0 : 2;
  if (request_.usage || !request_.quiet) {
    Text usage;
    appendUsage(packageName, &usage);
    console.writeText(usage.c_str());
  }
  return true;
}

platform::ConsoleScreen& PackageRun::screen(platform::ConsoleScreen& console) {
  return request_.quiet ? quiet_ : console;
}

bool PackageRun::placeFiles(RecordList<FileEntry>& entries, uint32_t* codePage,
                            const char* packageName) {
  if (!settings_.extractGiven) return true;
  const char* extract = settings_.extract.c_str();
  const char* run = settings_.run.c_str();
  program_.append(run, programLength(run, entries, extract));
  FolderPlan plan = {extract, nullptr, settings_.places, settings_.temporary};
  if (!request_.folder.empty()) {
    plan.installFolder = request_.folder.c_str();
  } else if (settings_.temporary) {
    char narrow[PathRoom];
    if (!platform::makePrivateFolder(privateFolder_, PathRoom) ||
        !narrowUtf16(privateFolder_, narrow, sizeof narrow)) {
      reporter.setError(msg::NotCreateDirectory, extract);
      return false;
    }
    temporary_.assign(narrow);
    plan.installFolder = temporary_.c_str();
  }
  return installFolderOf(plan, lookup_, &installFolder_) &&
         placeEntries(entries, plan, lookup_, codePage, packageName);
}

int PackageRun::finish(bool written, platform::ConsoleScreen& screen) {
  if (!written) return 1;
  if (program_.empty()) return 0;
  Text path;
  uint32_t code = 1;
  if (!programPath(program_.c_str(), installFolder_.c_str(), settings_.places, lookup_, &path) ||
      !startProgram(path.c_str(), settings_.run.c_str() + program_.size(), request_.passed,
                    installFolder_.c_str(), &code)) {
    showFailure(screen);
    return 1;
  }
  return static_cast<int>(code);
}
