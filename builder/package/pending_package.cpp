#include "builder/package/pending_package.h"

#include <stdio.h>

#include "common/file_operations.h"
#include "common/messages.h"
#include "common/msg_inf_err.h"
#include "platform/file_replace.h"
#include "platform/file_status.h"

PendingPackage::~PendingPackage() { discard(); }

bool PendingPackage::create(const std::string& name) {
  name_ = name;
  FileOperations folder;
  if (!folder.makeFolder(name.c_str())) return false;
  platform::FileStatus status;
  if (!platform::linkTarget(name.c_str(), &target_, &madeEmpty_) ||
      (platform::queryStatus(target_.c_str(), &status) == 0 && status.isFolder) ||
      !platform::mayReplace(target_.c_str())) {
    reporter.setError(msg::FileNotCreate, name.c_str());
    return false;
  }
  if (!platform::createBeside(target_.c_str(), &temporary_)) {
    temporary_.clear();
    discard();
    reporter.setError(msg::FileNotCreate, name.c_str());
    return false;
  }
  return true;
}

bool PendingPackage::commit() {
  if (!temporary_.empty() && platform::moveOver(temporary_.c_str(), target_.c_str())) {
    temporary_.clear();
    madeEmpty_ = false;
    return true;
  }
  discard();
  reporter.setError(msg::FileNotCreate, name_.c_str());
  return false;
}

void PendingPackage::discard() {
  if (!temporary_.empty()) remove(temporary_.c_str());
  temporary_.clear();
  if (madeEmpty_) remove(target_.c_str());
  madeEmpty_ = false;
}
