// A file written under a temporary name beside its final one and moved over
// it once complete, so that the file at the final name is always whole.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

namespace platform {

/// The file that `path` names at the end of its symbolic links, `path` itself
/// when it is none. Windows finds a link's target only through the file: when
/// nothing is there yet it makes the file empty (`*madeEmpty` true), which the
/// caller removes when it gives up. False when the links cannot be followed.
bool linkTarget(const char* path, std::string* out, bool* madeEmpty);

/// Creates a new empty file with a name of its own in the folder of `path`,
/// its name in `name`, with the mode of the file at `path` when there is one
/// (POSIX); false when it cannot.
bool createBeside(const char* path, std::string* name);

/// False when a file is at `path` that this user may not write (read-only):
/// such a file is not replaced, as writing it in place would fail.
bool mayReplace(const char* path);

/// Moves the file `from` over `to`, replacing what is there; false when it
/// cannot (`from` stays then).
bool moveOver(const char* from, const char* to);

/// Makes `size` bytes the whole content of the existing file at `path`: they go
/// into a file that `createBeside` makes (with the mode of `path`, a read-only
/// one too), which is then moved over `path` as `moveOver` does. False when no
/// file is at `path` or a step fails; the file is as it was then, and nothing
/// is left beside it. POSIX only: on Windows the system's resource functions
/// rewrite programs, and nothing else needs it.
bool replaceContent(const char* path, const uint8_t* bytes, size_t size);

}  // namespace platform
