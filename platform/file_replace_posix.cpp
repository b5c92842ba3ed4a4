// The file is made in the final name's folder, which stays open, as an unnamed
// file (O_TMPFILE) and linked into place through its descriptor; a file system
// without unnamed files gets a hidden name, removed on the signals that end a
// program. Either way the file is only ever reached through its descriptor.
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <string>

#include "platform/file_replace.h"
#include "platform/path_parts.h"

namespace platform {

struct PendingFile::State {
  int dir = -1;           // the final name's folder
  int fd = -1;            // the file
  std::string base;       // the final name within `dir`
  std::string named;      // the file's own name within `dir`, when it has one
  bool existed = false;   // a file was at the final name when this one was made
  bool catching = false;  // the ending signals are this file's (one file at a time)
};

namespace {

constexpr int MaxLinks = 40;  // as the kernel allows on one path
constexpr int Endings[] = {SIGHUP, SIGINT, SIGTERM};
constexpr int EndingCount = sizeof Endings / sizeof Endings[0];

// The file that `path` names at the end of its symbolic links, `path` itself
// when it is none. False when the links cannot be followed.
bool followLinks(const char* path, std::string* out) {
  std::string at = path;
  for (int i = 0; i < MaxLinks; ++i) {
    struct stat st;
    if (lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      *out = at;
      return true;
    }
    char target[PATH_MAX];
    ssize_t length = readlink(at.c_str(), target, sizeof target);
    if (length < 0 || static_cast<size_t>(length) >= sizeof target) return false;
    std::string next(target, static_cast<size_t>(length));
    at = !next.empty() && next[0] == '/' ? next : folderOf(at) + next;
  }
  return false;
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True when `name` in `dir` is the file open as `fd` (not a link to it).
bool isOurs(int dir, const std::string& name, int fd) {
  struct stat there, ours;
  return fstatat(dir, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 && fstat(fd, &ours) == 0 &&
         sameFile(there, ours);
}

// A name nobody can guess in advance, hidden from a plain listing.
std::string hiddenName() {
  static unsigned counter = 0;
  unsigned long long value = 0;
  if (getrandom(&value, sizeof value, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof value)) {
    value = static_cast<unsigned long long>(time(nullptr)) * 2654435761u ^
            static_cast<unsigned long long>(getpid()) << 20;
  }
  value += ++counter;
  char name[32];
  snprintf(name, sizeof name, ".sfx%012llx.tmp", value & 0xFFFFFFFFFFFFull);
  return name;
}

// True when "/proc/self/fd/N" leads to the very file open as `fd`, as linking
// an unnamed file into place needs.
bool reachable(int fd) {
  char self[32];
  snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
  struct stat there, ours;
  return stat(self, &there) == 0 && fstat(fd, &ours) == 0 && sameFile(there, ours);
}

// What a signal that ends the program does while a named file waits (remove
// it when the name still names it) and while the file is being moved into
// place (wait until the move is done). The handlers read nothing else.
struct Ending {
  volatile sig_atomic_t armed = 0;
  int dir = -1;
  char name[64] = {};
  dev_t dev = 0;
  ino_t ino = 0;
  volatile sig_atomic_t deferred = 0;
  struct sigaction earlier[EndingCount];
  bool caught[EndingCount] = {};
};
Ending ending;

void removeAndEnd(int signal) {
  int saved = errno;
  if (ending.armed) {
    struct stat st;
    if (fstatat(ending.dir, ending.name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        st.st_dev == ending.dev && st.st_ino == ending.ino) {
      unlinkat(ending.dir, ending.name, 0);
    }
  }
  struct sigaction plain = {};
  plain.sa_handler = SIG_DFL;
  sigemptyset(&plain.sa_mask);
  sigaction(signal, &plain, nullptr);
  raise(signal);  // delivered, with its plain action, once this handler returns
  errno = saved;
}

void deferEnd(int signal) { ending.deferred = signal; }

// Puts `handler` on each ending signal that would end the program as it
// stands: one it ignores stays ignored, one it handles stays handled.
void catchEndings(void (*handler)(int)) {
  for (int i = 0; i < EndingCount; ++i) {
    if (!ending.caught[i]) {
      struct sigaction now;
      if (sigaction(Endings[i], nullptr, &now) != 0 || (now.sa_flags & SA_SIGINFO) ||
          now.sa_handler != SIG_DFL)
        continue;
      ending.earlier[i] = now;
      ending.caught[i] = true;
    }
    struct sigaction act = {};
    act.sa_handler = handler;
    sigemptyset(&act.sa_mask);
    for (int other : Endings) sigaddset(&act.sa_mask, other);
    act.sa_flags = SA_RESTART;
    sigaction(Endings[i], &act, nullptr);
  }
}

// Gives the signals their earlier actions back, then delivers one that came
// while the move was under way.
void releaseEndings() {
  for (int i = 0; i < EndingCount; ++i) {
    if (ending.caught[i]) sigaction(Endings[i], &ending.earlier[i], nullptr);
    ending.caught[i] = false;
  }
  int deferred = ending.deferred;
  ending.deferred = 0;
  if (deferred) raise(deferred);
}

void armRemoval(int dir, const std::string& name, int fd) {
  struct stat st;
  if (name.size() >= sizeof ending.name || fstat(fd, &st) != 0) return;
  ending.armed = 0;
  ending.dir = dir;
  name.copy(ending.name, name.size());
  ending.name[name.size()] = '\0';
  ending.dev = st.st_dev;
  ending.ino = st.st_ino;
  ending.armed = 1;
}

// The named file, whose removal is armed before a signal can end the program
// with the name there: one that comes meanwhile waits until then.
bool makeNamed(PendingFile::State& s) {
  catchEndings(deferEnd);
  s.catching = true;
  for (int attempt = 0; attempt < 100 && s.fd < 0; ++attempt) {
    std::string name = hiddenName();
    // Created only here: an earlier link or file of that name is refused.
    int fd = openat(s.dir, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
    if (fd < 0) continue;
    s.fd = fd;
    s.named = name;
    armRemoval(s.dir, name, fd);
  }
  catchEndings(removeAndEnd);
  int deferred = ending.deferred;
  ending.deferred = 0;
  if (deferred) removeAndEnd(deferred);
  return s.fd >= 0;
}

// The unnamed file gets `name` in its folder; false (errno EEXIST when the
// name is taken) when it cannot.
bool linkInto(const PendingFile::State& s, const std::string& name) {
  char self[32];
  snprintf(self, sizeof self, "/proc/self/fd/%d", s.fd);
  if (linkat(AT_FDCWD, self, s.dir, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno == EEXIST) return false;
  return linkat(s.fd, "", s.dir, name.c_str(), AT_EMPTY_PATH) == 0;
}

// Moves the named file over the final name; true when the final name then
// names this file. Swapping the two names, then removing the earlier file,
// replaces it as atomically as rename does, without the write-out of the
// whole new file that ext4 forces when a rename replaces a file (it doubles a
// large build).
bool moveOver(PendingFile::State& s) {
  const char* from = s.named.c_str();
  const char* to = s.base.c_str();
  if (renameat2(s.dir, from, s.dir, to, RENAME_EXCHANGE) == 0) {
    if (isOurs(s.dir, s.base, s.fd)) {
      unlinkat(s.dir, from, 0);
      s.named.clear();
      return true;
    }
    // Someone had put another file at our name: the earlier file goes back.
    renameat2(s.dir, from, s.dir, to, RENAME_EXCHANGE);
    s.named.clear();
    return false;
  }
  // Nothing to swap with, or a file system without swaps.
  if (renameat(s.dir, from, s.dir, to) != 0) return false;
  s.named.clear();
  return isOurs(s.dir, s.base, s.fd);
}

}  // namespace

PendingFile::PendingFile() : state_(new State) {}

PendingFile::~PendingFile() { discard(); }

PendingFile::Made PendingFile::create(const char* path, bool unnamed, bool overReadOnly) {
  discard();
  State& s = *state_;
  std::string target;
  if (!followLinks(path, &target)) return Made::Failed;
  struct stat earlier;
  if (stat(target.c_str(), &earlier) == 0) {
    if (!S_ISREG(earlier.st_mode)) return Made::NotAFile;
    // Such a file is not replaced, as writing it in place would fail.
    if (!overReadOnly && access(target.c_str(), W_OK) != 0) return Made::ReadOnly;
    s.existed = true;
  } else if (errno != ENOENT) {
    return Made::Failed;
  }
  std::string folder = folderOf(target);
  s.base = target.substr(folder.size());
  if (s.base.empty() || s.base == "." || s.base == "..") return Made::Failed;
  s.dir = open(folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (s.dir < 0) return Made::Failed;
  if (unnamed) s.fd = openat(s.dir, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  if (s.fd >= 0 && !reachable(s.fd)) {
    close(s.fd);  // without /proc it could be linked by the privileged only
    s.fd = -1;
  }
  if (s.fd < 0 && !makeNamed(s)) {
    int failure = errno;
    discard();
    return failure == EACCES || failure == EPERM ? Made::Denied
           : failure == EROFS                    ? Made::ReadOnlyDisk
                                                 : Made::Failed;
  }
  // A new file has the mode of a plain new file; one that replaces an earlier
  // file keeps its permissions (an executable stays one), but never grants
  // set-user-ID or set-group-ID to what this user wrote.
  if (s.existed && fchmod(s.fd, earlier.st_mode & 0777) != 0) {
    discard();
    return Made::Failed;
  }
  return Made::Done;
}

FILE* PendingFile::stream() {
  if (state_->fd < 0) return nullptr;
  int copy = fcntl(state_->fd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return nullptr;
  FILE* file = fdopen(copy, "r+b");
  if (!file) close(copy);
  return file;
}

bool PendingFile::commit() {
  State& s = *state_;
  if (s.fd < 0) return false;
  catchEndings(deferEnd);  // a signal now waits until the name is given
  s.catching = true;
  bool placed = false, decided = false;
  if (s.named.empty() && !s.existed) {
    // Nothing was there: a link gives the name at once, with no other on the way.
    if (linkInto(s, s.base)) {
      placed = isOurs(s.dir, s.base, s.fd);
      decided = true;
    } else {
      decided = errno != EEXIST;  // a name that appeared meanwhile is replaced below
    }
  }
  if (!decided) {
    // Something is at the final name: the file gets a hidden one first, which
    // then replaces it.
    for (int attempt = 0; s.named.empty() && attempt < 100; ++attempt) {
      std::string name = hiddenName();
      if (linkInto(s, name)) {
        s.named = name;
      } else if (errno != EEXIST) {
        break;
      }
    }
    placed = !s.named.empty() && moveOver(s);
  }
  if (placed) s.named.clear();
  discard();
  return placed;
}

void PendingFile::discard() {
  State& s = *state_;
  bool catching = s.catching;
  if (catching) ending.armed = 0;
  if (!s.named.empty() && s.fd >= 0 && isOurs(s.dir, s.named, s.fd)) {
    unlinkat(s.dir, s.named.c_str(), 0);
  }
  if (s.fd >= 0) close(s.fd);
  if (s.dir >= 0) close(s.dir);
  s = State();
  if (catching) releaseEndings();
}

bool replaceContent(FILE* file, const uint8_t* bytes, size_t size) {
  int fd = fileno(file);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  off_t length = static_cast<off_t>(size);
  if (length > st.st_size) {
    int failed = posix_fallocate(fd, st.st_size, length - st.st_size);
    if (failed != 0) {
      bool undone = ftruncate(fd, st.st_size) == 0;  // what was taken goes back
      (void)undone;
      return false;
    }
  }
  for (size_t done = 0; done < size;) {
    ssize_t wrote = pwrite(fd, bytes + done, size - done, static_cast<off_t>(done));
    if (wrote <= 0) return false;
    done += static_cast<size_t>(wrote);
  }
  return ftruncate(fd, length) == 0;
}

}  // namespace platform
