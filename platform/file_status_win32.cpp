#include <errno.h>
#include <io.h>
#include <sys/stat.h>
#include <wchar.h>
#include <windows.h>

#include "platform/file_status.h"
#include "platform/wide_text.h"

namespace platform {
namespace {

// The UTF-8 `path` as the wide calls take it; false when it does not convert.
bool widePath(const char* path, WCHAR (&out)[MAX_PATH]) {
  return widen(path, Utf8CodePage, reinterpret_cast<char16_t*>(out), MAX_PATH);
}

}  // namespace

int queryStatus(const char* path, FileStatus* out) {
  WCHAR wide[MAX_PATH];
  if (!widePath(path, wide)) return ENOENT;
  struct _stat64 st;
  if (_wstat64(wide, &st) != 0) return errno;
  out->size = static_cast<uint64_t>(st.st_size);
  out->modified = st.st_mtime;
  out->isFolder = (st.st_mode & _S_IFDIR) != 0;
  // A pipe or a character device has neither bit set.
  out->isSpecial = (st.st_mode & (_S_IFREG | _S_IFDIR)) == 0;
  // _stat64 carries no Windows attribute bits, so they take a second lookup by the same path.
  out->attributes = GetFileAttributesW(wide);
  return 0;
}

uint32_t queryAttributes(const char* path) {
  WCHAR wide[MAX_PATH];
  return widePath(path, wide) ? GetFileAttributesW(wide) : INVALID_FILE_ATTRIBUTES;
}

bool openFileLength(FILE* file, uint64_t* out) {
  __int64 length = _filelengthi64(_fileno(file));
  if (length < 0) return false;
  *out = static_cast<uint64_t>(length);
  return true;
}

int makeOneFolder(const char* path) {
  WCHAR wide[MAX_PATH];
  if (!widePath(path, wide)) return ENOENT;
  return _wmkdir(wide) == 0 ? 0 : errno;
}

FILE* openFile(const char* path, const char* mode) {
  WCHAR wide[MAX_PATH], wideMode[8];
  if (!widePath(path, wide) ||
      !widen(mode, Utf8CodePage, reinterpret_cast<char16_t*>(wideMode), 8)) {
    errno = ENOENT;
    return nullptr;
  }
  return _wfopen(wide, wideMode);
}

}  // namespace platform
