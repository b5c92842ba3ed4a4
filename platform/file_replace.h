// A file written in the folder of its final name and given that name only
// once complete. From creation to the move it is reached through one open
// descriptor (handle), never again through a name, so that nobody can swap it
// for another file meanwhile (the move checks that the final name then names
// this very file), and until the move it leaves nothing behind when the
// program ends, however it ends, where the system allows:
// - Linux: an unnamed file (O_TMPFILE) linked into place when complete; on a
//   file system without unnamed files, a hidden name that SIGINT, SIGTERM and
//   SIGHUP remove (only SIGKILL can leave it there).
// - Windows: a hidden name, shared for reading only, marked for deletion
//   (FileDispositionInfo) until the move, which renames the handle; Ctrl+C and
//   closing the console remove it too.
// Nothing is made, emptied or removed at the final name before the move.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include <memory>

namespace platform {

class PendingFile {
 public:
  enum class Made {
    Done,
    NotAFile,      // something is at the name that is not a regular file (or a link to one)
    ReadOnly,      // a file is there that this user may not write
    Denied,        // the folder refuses this user a new file
    ReadOnlyDisk,  // the folder is on a disk that takes no writing
    Failed,        // the links cannot be followed, or the file cannot be made
  };

  PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;
  /// Discards the file unless `commit` gave it its name.
  ~PendingFile();

  /// Follows `path` through its symbolic links to the final name, refuses what
  /// is there when it is not a regular file one may write, and creates the new
  /// file, empty, in that name's folder. Nothing at the final name changes.
  /// POSIX: the new file gets the permission bits of the file it will replace,
  /// without set-user-ID, set-group-ID and sticky, or those of a new file.
  /// `unnamed` false makes it a named one also where the system could do
  /// without (the tests' way to that path). `overReadOnly` takes a file
  /// there that this user may not write for one to replace (POSIX only: an
  /// extracted file that was read-only before).
  Made create(const char* path, bool unnamed = true, bool overReadOnly = false);

  /// A new stream over the file for reading and writing, binary, at the file's
  /// offset; the caller closes it, the file stays open here. Null when it cannot.
  FILE* stream();

  /// Gives the file its final name, replacing what is there, and closes it.
  /// False when it could not, or when the name no longer names this file
  /// afterwards (someone swapped it); the file is discarded then.
  bool commit();
  /// Removes the file, unless it was committed; closes it.
  void discard();

  struct State;  // the system's own, in file_replace_posix.cpp or _win32.cpp

 private:
  std::unique_ptr<State> state_;
};

/// Makes `size` bytes the whole content of the open `file`, in place: the room
/// is taken first, so that a full disk refuses before a byte changes; a write
/// that fails later leaves the file partly rewritten. False when a step failed.
/// The stream's position is unspecified afterwards: seek before using it.
bool replaceContent(FILE* file, const uint8_t* bytes, size_t size);

}  // namespace platform
