/*
 * Opens the file for writing, sets its time and mode through that one descriptor and closes it;
 * only the open and the close decide the result.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_stamp.h"

namespace platform {

StampResult stampFile(const char* path, int64_t modified, uint32_t attributes) {
  constexpr uint32_t ReadOnly = 0x01;
  int fd = open(path, O_WRONLY);
  if (fd < 0) return StampResult::NotOpened;
  struct timespec times[2];
  times[0].tv_sec = 0;
  // UTIME_OMIT leaves the access time as it is.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(modified);
  times[1].tv_nsec = 0;
  futimens(fd, times);
  struct stat st;
  if (fstat(fd, &st) == 0) {
    mode_t mode = st.st_mode & 07777;
    // Only the read-only bit counts here: with it 0644 becomes 0444, without it 0444 becomes 0644.
    mode = (attributes & ReadOnly) ? (mode & ~mode_t(0222)) : (mode | S_IWUSR);
    fchmod(fd, mode);
  }
  return close(fd) == 0 ? StampResult::Done : StampResult::NotClosed;
}

}  // namespace platform
