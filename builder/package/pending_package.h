// A package is written under a temporary name in the folder of the file it
// will be and takes that file's place only once the build has completed: a
// failed build leaves an earlier package as it was and nothing that would run.
// A package name that is a symbolic link is written where the link points.
#pragma once

#include <string>

class PendingPackage {
 public:
  PendingPackage() = default;
  PendingPackage(const PendingPackage&) = delete;
  PendingPackage& operator=(const PendingPackage&) = delete;
  /// Removes the temporary file unless `commit` moved it into place.
  ~PendingPackage();

  /// Creates the last folder level of `name` and the temporary file, empty.
  /// False with "Not create directory", "Error in path" or "File not create "
  /// (naming `name`; also for a folder or a read-only file there) recorded.
  bool create(const std::string& name);
  /// Moves the temporary file over the package's name. False with "File not
  /// create " recorded; the temporary file is removed then.
  bool commit();

  /// The temporary file's path, which every step of the build writes.
  const std::string& temporary() const { return temporary_; }

 private:
  void discard();

  std::string name_;       // as the user gave it, for the messages
  std::string target_;     // where the package goes: `name_` through its links
  std::string temporary_;  // empty when there is nothing to remove
  bool madeEmpty_ = false;
};
