#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <sys/stat.h>
#include <windows.h>

#include "platform/file_replace.h"
#include "platform/path_parts.h"

namespace platform {
namespace {

bool toWide(const char* path, WCHAR (&out)[MAX_PATH]) {
  return MultiByteToWideChar(CP_ACP, 0, path, -1, out, MAX_PATH) > 0;
}

// The final path of an open file, without the "\\?\" the system puts before it;
// false when it does not fit a narrow path of the ANSI code page.
bool finalPath(HANDLE file, std::string* out) {
  WCHAR wide[MAX_PATH + 8];
  DWORD length = GetFinalPathNameByHandleW(file, wide, MAX_PATH + 8, FILE_NAME_NORMALIZED);
  if (length == 0 || length >= MAX_PATH + 8) return false;
  std::wstring path(wide, length);
  if (path.compare(0, 8, L"\\\\?\\UNC\\") == 0) {
    path = L"\\\\" + path.substr(8);
  } else if (path.compare(0, 4, L"\\\\?\\") == 0) {
    path = path.substr(4);
  }
  char narrow[MAX_PATH];
  BOOL lossy = FALSE;
  int bytes = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path.c_str(), -1, narrow, MAX_PATH,
                                  nullptr, &lossy);
  if (bytes <= 0 || lossy) return false;
  out->assign(narrow);
  return true;
}

}  // namespace

bool linkTarget(const char* path, std::string* out, bool* madeEmpty) {
  *madeEmpty = false;
  WCHAR wide[MAX_PATH];
  if (!toWide(path, wide)) return false;
  const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  HANDLE file = CreateFileW(wide, 0, share, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_NOT_FOUND) {
    // A link whose target is missing shows only when the target is made; the
    // system takes such a link for an existing file, so it is opened "always".
    file = CreateFileW(wide, GENERIC_WRITE, share, nullptr, OPEN_ALWAYS, 0, nullptr);
    *madeEmpty = file != INVALID_HANDLE_VALUE;
  }
  if (file == INVALID_HANDLE_VALUE) {
    out->assign(path);
    return true;
  }
  bool found = finalPath(file, out);
  CloseHandle(file);
  if (!found) out->assign(path);
  return true;
}

bool createBeside(const char* path, std::string* name) {
  std::string folder = folderOf(path);
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    char unique[32];
    snprintf(unique, sizeof unique, "~sfx%05lu%02u.tmp",
             static_cast<unsigned long>(GetCurrentProcessId() % 100000u), attempt);
    *name = folder + unique;
    int fd = _open(name->c_str(), _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return false;
    return _close(fd) == 0;
  }
  return false;
}

bool mayReplace(const char* path) {
  WCHAR wide[MAX_PATH];
  if (!toWide(path, wide)) return false;
  DWORD attributes = GetFileAttributesW(wide);
  return attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) == 0;
}

bool moveOver(const char* from, const char* to) {
  WCHAR wideFrom[MAX_PATH], wideTo[MAX_PATH];
  return toWide(from, wideFrom) && toWide(to, wideTo) &&
         MoveFileExW(wideFrom, wideTo, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

}  // namespace platform
