#include "builder/package/pending_package.h"

#include "common/file_operations.h"
#include "common/messages.h"

namespace {

// The longest package name, as the stub's and Windows' path fields hold it.
constexpr size_t NameRoom = 260;

using Made = platform::PendingFile::Made;

// Alike on every system, as the system's own words are not.
const char* reasonOf(Made made) {
  switch (made) {
    case Made::NotAFile:
      return "a folder, a device or a pipe is there";
    case Made::ReadOnly:
      return "a read-only file is there";
    case Made::Denied:
      return "permission denied";
    case Made::ReadOnlyDisk:
      return "the disk is read-only";
    default:
      return nullptr;
  }
}

}  // namespace

bool PendingPackage::create(const std::string& name) {
  name_ = name;
  // The name as given is what must fit, not the names of the files on the way.
  if (name.size() >= NameRoom) {
    report_.setError(msg::FileNameTooLong, name.c_str());
    return false;
  }
  FileOperations folder(report_);
  if (!folder.makeFolder(name.c_str())) return false;
  Made made = file_.create(name.c_str());
  if (made != Made::Done) {
    if (reason_) *reason_ = reasonOf(made);
    report_.setError(msg::FileNotCreate, name.c_str());
    return false;
  }
  return true;
}

FILE* PendingPackage::stream() {
  FILE* file = file_.stream();
  if (!file) report_.setError(msg::FileNotCreate, name_.c_str());
  return file;
}

bool PendingPackage::commit() {
  if (file_.commit()) return true;
  report_.setError(msg::FileNotCreate, name_.c_str());
  return false;
}
