// A package is written in the folder of the file it will be, as a file that
// only the builder's own descriptor reaches (see platform/file_replace.h), and
// takes that file's place only once the build has completed: a failed,
// interrupted or killed build leaves the final name, and whatever is there, as
// it was, and nothing that would run. A package name that is a symbolic link
// is written where the link points.
#pragma once

#include <stdio.h>

#include <string>

#include "common/reporter.h"
#include "platform/file_replace.h"

class PendingPackage {
 public:
  /// Records its failures in `report`; with `reason`, the reason a package
  /// file could not be made ("permission denied", or null when the system
  /// gave none) is put there before the failure is recorded, for whoever
  /// hears it then.
  explicit PendingPackage(Reporter& report, const char** reason = nullptr)
      : report_(report), reason_(reason) {}
  PendingPackage(const PendingPackage&) = delete;
  PendingPackage& operator=(const PendingPackage&) = delete;
  /// Removes the package file unless `commit` moved it into place.
  ~PendingPackage() = default;

  /// Checks `name` and creates the package file, empty, and the last folder
  /// level of `name`. False with "fname too length" (a name of 260 characters
  /// or more), "Not create directory", "Error in path" or "File not create "
  /// (also for a folder, a device, a pipe or a read-only file there) recorded,
  /// naming `name`; nothing at the final name changes then.
  bool create(const std::string& name);

  /// A stream over the package file for reading and writing, which the caller
  /// closes. Null with "File not create " recorded.
  FILE* stream();

  /// Moves the package file over the package's name. False with "File not
  /// create " recorded; the package file is removed then.
  bool commit();

 private:
  Reporter& report_;
  const char** reason_;
  std::string name_;  // as the user gave it, for the messages
  platform::PendingFile file_;
};
