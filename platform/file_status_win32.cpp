#include <direct.h>
#include <errno.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include "platform/file_status.h"

namespace platform {

int queryStatus(const char* path, FileStatus* out) {
  struct _stat64 st;
  if (_stat64(path, &st) != 0) return errno;
  out->size = static_cast<uint64_t>(st.st_size);
  out->modified = st.st_mtime;
  out->isFolder = (st.st_mode & _S_IFDIR) != 0;
  out->isSpecial = (st.st_mode & (_S_IFREG | _S_IFDIR)) == 0;
  out->attributes = queryAttributes(path);
  return 0;
}

uint32_t queryAttributes(const char* path) {
  WCHAR wide[MAX_PATH] = {};
  if (!MultiByteToWideChar(CP_ACP, 0, path, -1, wide, MAX_PATH)) return INVALID_FILE_ATTRIBUTES;
  return GetFileAttributesW(wide);
}

bool openFileLength(FILE* file, uint64_t* out) {
  __int64 length = _filelengthi64(_fileno(file));
  if (length < 0) return false;
  *out = static_cast<uint64_t>(length);
  return true;
}

int makeOneFolder(const char* path) { return _mkdir(path) == 0 ? 0 : errno; }

}  // namespace platform
