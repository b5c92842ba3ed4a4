#include <errno.h>
#include <fcntl.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "platform/helper_thread.h"
#include "platform/source_copy.h"

namespace platform {
namespace {

constexpr uint64_t ViewSize = 8 << 20;  // mapped at a time: memory stays flat
thread_local sigjmp_buf* viewGuard = nullptr;

// A source that shrinks under its mapping raises SIGBUS on the reader's thread:
// that ends the reading with a failure, not the program.
void onBusError(int, siginfo_t*, void*) {
  if (viewGuard) siglongjmp(*viewGuard, 1);
  struct sigaction fallback = {};
  fallback.sa_handler = SIG_DFL;
  sigaction(SIGBUS, &fallback, nullptr);  // not ours: the fault repeats and ends the run
}

void guardViews() {
  static bool guarded = false;
  if (guarded) return;
  struct sigaction action = {};
  action.sa_sigaction = onBusError;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  sigaction(SIGBUS, &action, nullptr);
  guarded = true;
}

// Mapping the source, the reader sees the page cache directly: the bytes are
// read once more, but never copied into the program.
struct Viewing {
  int fd;
  off_t start;
  uint64_t size;
  ByteReader reader;
  void* context;
  std::atomic<uint64_t> copied{0};
  std::atomic<bool> stop{false};
  bool failed = false;
  void* map = MAP_FAILED;
  size_t mapped = 0;
};

void unmap(Viewing* v) {
  if (v->map != MAP_FAILED) munmap(v->map, v->mapped);
  v->map = MAP_FAILED;
}

// Waits until more than `done` bytes are copied; false when the copy stopped.
bool waitForCopy(Viewing* v, uint64_t done, uint64_t* copied) {
  for (;;) {
    *copied = v->copied.load(std::memory_order_acquire);
    if (*copied > done) return true;
    if (v->stop.load(std::memory_order_acquire)) return false;
    std::this_thread::yield();
  }
}

void view(Viewing* v) {
  sigjmp_buf jump;
  if (sigsetjmp(jump, 1) != 0) {
    viewGuard = nullptr;
    unmap(v);
    v->failed = true;
    return;
  }
  viewGuard = &jump;
  uint64_t page = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
  for (uint64_t done = 0, copied = 0; done < v->size && waitForCopy(v, done, &copied);) {
    uint64_t at = static_cast<uint64_t>(v->start) + done;
    uint64_t lead = at % page;
    uint64_t n = v->size - done < ViewSize ? v->size - done : ViewSize;
    v->mapped = static_cast<size_t>(lead + n);
    v->map = mmap(nullptr, v->mapped, PROT_READ, MAP_SHARED, v->fd, static_cast<off_t>(at - lead));
    if (v->map == MAP_FAILED) {
      v->failed = true;
      break;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(v->map) + lead;
    for (uint64_t seen = 0; seen < n && waitForCopy(v, done + seen, &copied);) {
      uint64_t ready = copied - done - seen < n - seen ? copied - done - seen : n - seen;
      v->reader(v->context, bytes + seen, static_cast<size_t>(ready));
      seen += ready;
    }
    unmap(v);
    done += n;
  }
  viewGuard = nullptr;
}

bool refusal(int failure) {
  return failure == EXDEV || failure == EINVAL || failure == ENOSYS || failure == EOPNOTSUPP ||
         failure == EBADF || failure == ETXTBSY || failure == EPERM;
}

KernelCopy failureOf(int failure) {
  bool written = failure == ENOSPC || failure == EDQUOT || failure == EFBIG;
  return written ? KernelCopy::WriteFailed : KernelCopy::ReadFailed;
}

}  // namespace

FILE* openSource(const char* path, int* failure) {
  // A source that became a pipe since it was collected must not hang the build.
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  FILE* file = fd < 0 ? nullptr : fdopen(fd, "rb");
  if (!file) {
    *failure = errno;
    if (fd >= 0) close(fd);
  }
  return file;
}

KernelCopy copyInKernel(FILE* from, FILE* to, uint64_t size, ByteReader reader, void* context) {
  if (size == 0) return KernelCopy::Done;
  int in = fileno(from), out = fileno(to);
  off_t start = lseek(in, 0, SEEK_CUR);
  if (start < 0) return KernelCopy::Refused;
  // The first part tells whether the system copies these files at all.
  ssize_t got =
      copy_file_range(in, nullptr, out, nullptr, size < KernelCopyPart ? size : KernelCopyPart, 0);
  if (got < 0) return refusal(errno) ? KernelCopy::Refused : failureOf(errno);
  // Nothing at all: a source that shrank, or one of a file system that copies
  // nothing this way (some report a length they do not hold); the block loop tells.
  if (got == 0) return KernelCopy::Refused;
  guardViews();
  Viewing viewing;
  viewing.fd = in;
  viewing.start = start;
  viewing.size = size;
  viewing.reader = reader;
  viewing.context = context;
  viewing.copied = static_cast<uint64_t>(got);
  bool beside = runBeside([](void* v) { view(static_cast<Viewing*>(v)); }, &viewing);
  KernelCopy result = KernelCopy::Done;
  for (uint64_t copied = static_cast<uint64_t>(got); copied < size;) {
    uint64_t part = size - copied < KernelCopyPart ? size - copied : KernelCopyPart;
    got = copy_file_range(in, nullptr, out, nullptr, part, 0);
    if (got <= 0) {
      result = got == 0 ? KernelCopy::ReadFailed : failureOf(errno);
      viewing.stop = true;
      break;
    }
    copied += static_cast<uint64_t>(got);
    viewing.copied.store(copied, std::memory_order_release);
  }
  if (beside) {
    waitBeside();
  } else {
    view(&viewing);  // no second thread: the copy is done (or stopped), the view follows
  }
  if (result == KernelCopy::Done && viewing.failed) result = KernelCopy::ReadFailed;
  return result;
}

}  // namespace platform
