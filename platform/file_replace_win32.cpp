// The file gets a hidden name beside the final one and is held by one handle
// that shares neither writing nor deleting. It is marked for deletion at once
// (FileDispositionInfo, which, unlike FILE_FLAG_DELETE_ON_CLOSE, can be taken
// back), so that however the program ends the system removes it; before the
// move the mark is cleared and the move renames that handle
// (FileRenameInfo). Ctrl+C and closing the console remove it as well. Paths
// are wide and in the "\\?\" form here, so that no length is too long.
#include <fcntl.h>
#include <io.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>
#include <winioctl.h>

#include <string>
#include <vector>

#include "platform/file_replace.h"

namespace platform {

struct PendingFile::State {
  HANDLE handle = INVALID_HANDLE_VALUE;
  std::wstring target;  // the final name
  std::wstring named;   // the file's own name, while it has it
  bool marked = false;  // the system removes the file when the handle is closed
};

namespace {

constexpr int MaxLinks = 32;
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Serialises the console's handler, which runs on a thread of its own, and the
// steps that change the file it would remove.
struct Guard {
  Guard() { InitializeCriticalSection(&section); }
  CRITICAL_SECTION section;
};
CRITICAL_SECTION& guard() {
  static Guard one;
  return one.section;
}
struct Hold {
  Hold() { EnterCriticalSection(&guard()); }
  ~Hold() { LeaveCriticalSection(&guard()); }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;
};
PendingFile::State* active = nullptr;  // the file the handler removes

std::wstring widen(const char* text) {
  int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
  if (n <= 1) return std::wstring();
  std::wstring out(static_cast<size_t>(n), L'\0');
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, &out[0], n) != n)
    return std::wstring();
  out.resize(static_cast<size_t>(n - 1));
  return out;
}

bool startsWith(const std::wstring& text, const wchar_t* prefix) {
  return text.compare(0, wcslen(prefix), prefix) == 0;
}

// The full path of `path` in the form that takes any length: "C:\..." becomes
// "\\?\C:\...", "\\server\share\..." "\\?\UNC\server\share\..."; "\\?\" and
// device paths ("\\.\NUL") stay as they are. Empty when there is none.
std::wstring fullPath(const std::wstring& path) {
  if (startsWith(path, L"\\\\?\\") || startsWith(path, L"\\\\.\\")) return path;
  DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (n == 0) return std::wstring();
  std::wstring full(n, L'\0');
  DWORD got = GetFullPathNameW(path.c_str(), n, &full[0], nullptr);
  if (got == 0 || got >= n) return std::wstring();
  full.resize(got);
  if (startsWith(full, L"\\\\?\\") || startsWith(full, L"\\\\.\\")) return full;
  if (startsWith(full, L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

// A "\\?\" path in its plain form, which the system normalises.
std::wstring plainPath(const std::wstring& path) {
  if (startsWith(path, L"\\\\?\\UNC\\")) return L"\\\\" + path.substr(8);
  if (startsWith(path, L"\\\\?\\")) return path.substr(4);
  return path;
}

std::wstring folderPart(const std::wstring& path) {
  size_t slash = path.find_last_of(L'\\');
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

// The final path of the open `file`, "\\?\" form; empty when the system cannot tell.
std::wstring finalPath(HANDLE file) {
  std::wstring path(MAX_PATH + 8, L'\0');
  DWORD got = GetFinalPathNameByHandleW(file, &path[0], static_cast<DWORD>(path.size()),
                                        FILE_NAME_NORMALIZED);
  if (got >= path.size()) {
    path.assign(got + 1, L'\0');
    got = GetFinalPathNameByHandleW(file, &path[0], static_cast<DWORD>(path.size()),
                                    FILE_NAME_NORMALIZED);
  }
  if (got == 0 || got >= path.size() || !startsWith(path, L"\\\\?\\")) return std::wstring();
  path.resize(got);
  return path;
}

// REPARSE_DATA_BUFFER in its symbolic-link form, which the user headers lack.
struct LinkData {
  DWORD tag;
  WORD dataLength;
  WORD reserved;
  WORD substituteOffset;
  WORD substituteLength;
  WORD printOffset;
  WORD printLength;
  ULONG flags;
  WCHAR path[1];
};
constexpr ULONG RelativeLink = 1;  // SYMLINK_FLAG_RELATIVE
constexpr DWORD SymbolicLinkTag = 0xA000000C;

// Where the symbolic link open as `link`, at `at`, points, in full; false when
// it is no symbolic link or cannot be read.
bool linkText(HANDLE link, const std::wstring& at, std::wstring* out) {
  std::vector<BYTE> buffer(16 * 1024);  // MAXIMUM_REPARSE_DATA_BUFFER_SIZE
  DWORD got = 0;
  if (!DeviceIoControl(link, FSCTL_GET_REPARSE_POINT, nullptr, 0, buffer.data(),
                       static_cast<DWORD>(buffer.size()), &got, nullptr))
    return false;
  LinkData data;
  constexpr size_t Fixed = offsetof(LinkData, path);
  if (got < Fixed) return false;
  memcpy(&data, buffer.data(), Fixed);
  size_t start = Fixed + data.substituteOffset;
  if (data.tag != SymbolicLinkTag || start + data.substituteLength > got) return false;
  std::wstring text(data.substituteLength / sizeof(WCHAR), L'\0');
  memcpy(&text[0], buffer.data() + start, text.size() * sizeof(WCHAR));
  if (data.flags & RelativeLink) {
    *out = fullPath(plainPath(folderPart(at)) + text);
  } else if (startsWith(text, L"\\??\\")) {
    *out = L"\\\\?\\" + text.substr(4);
  } else {
    return false;
  }
  return !out->empty();
}

// The final name of `start` through its symbolic links, and whether what is
// there may be replaced. Nothing is made, not even through a link.
PendingFile::Made resolve(const std::wstring& start, std::wstring* target) {
  using Made = PendingFile::Made;
  std::wstring at = fullPath(start);
  for (int i = 0; i < MaxLinks && !at.empty(); ++i) {
    HANDLE file = CreateFileW(at.c_str(), 0, ShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      // Only a file on a disk is one: a device or a pipe (NUL, CON, a FIFO
      // under Wine) is not, and neither is a folder.
      BY_HANDLE_FILE_INFORMATION info;
      DWORD type = GetFileType(file);
      bool known = GetFileInformationByHandle(file, &info) != FALSE;
      std::wstring final = finalPath(file);
      CloseHandle(file);
      if (type != FILE_TYPE_DISK || !known || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return Made::NotAFile;
      // Such a file is not replaced, as writing it in place would fail.
      if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) return Made::ReadOnly;
      *target = final.empty() ? at : final;
      return Made::Done;
    }
    DWORD failure = GetLastError();
    if (failure == ERROR_PATH_NOT_FOUND) break;  // no folder: nothing there
    if (failure != ERROR_FILE_NOT_FOUND) {
      // It cannot be opened even to be looked at: its attributes decide.
      DWORD attributes = GetFileAttributesW(at.c_str());
      if (attributes == INVALID_FILE_ATTRIBUTES) return Made::Failed;
      if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) return Made::NotAFile;
      if (attributes & FILE_ATTRIBUTE_READONLY) return Made::ReadOnly;
      break;
    }
    // Nothing opens there, but a symbolic link to a missing file is still a
    // link, which says where the file goes. (Wine shows no such link at all:
    // the package then takes the link's own place.)
    HANDLE link = CreateFileW(at.c_str(), 0, ShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (link == INVALID_HANDLE_VALUE) break;
    std::wstring next;
    bool followed = linkText(link, at, &next);
    CloseHandle(link);
    if (!followed) return Made::NotAFile;
    at = next;
    if (i + 1 == MaxLinks) return Made::Failed;
  }
  if (at.empty()) return Made::Failed;
  *target = at;
  return Made::Done;
}

// True when `path`, not followed if it is a link, names the file open as `file`.
bool names(const std::wstring& path, HANDLE file) {
  BY_HANDLE_FILE_INFORMATION ours, there;
  HANDLE found = CreateFileW(path.c_str(), 0, ShareAll, nullptr, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (found == INVALID_HANDLE_VALUE) return false;
  bool same =
      GetFileInformationByHandle(file, &ours) && GetFileInformationByHandle(found, &there) &&
      ours.dwVolumeSerialNumber == there.dwVolumeSerialNumber &&
      ours.nFileIndexHigh == there.nFileIndexHigh && ours.nFileIndexLow == there.nFileIndexLow;
  CloseHandle(found);
  return same;
}

bool setDisposition(HANDLE file, bool remove) {
  FILE_DISPOSITION_INFO info = {static_cast<BOOLEAN>(remove ? TRUE : FALSE)};
  return SetFileInformationByHandle(file, FileDispositionInfo, &info, sizeof info) != FALSE;
}

// Gives the open `file` the name `target`, replacing what is there.
bool renameHandle(HANDLE file, const std::wstring& target) {
  size_t bytes = offsetof(FILE_RENAME_INFO, FileName) + (target.size() + 1) * sizeof(WCHAR);
  std::vector<BYTE> buffer(bytes > sizeof(FILE_RENAME_INFO) ? bytes : sizeof(FILE_RENAME_INFO));
  FILE_RENAME_INFO* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  info->ReplaceIfExists = TRUE;
  info->RootDirectory = nullptr;
  info->FileNameLength = static_cast<DWORD>(target.size() * sizeof(WCHAR));
  memcpy(info->FileName, target.c_str(), (target.size() + 1) * sizeof(WCHAR));
  return SetFileInformationByHandle(file, FileRenameInfo, info,
                                    static_cast<DWORD>(buffer.size())) != FALSE;
}

std::wstring hiddenName() {
  static unsigned counter = 0;
  LARGE_INTEGER now = {};
  QueryPerformanceCounter(&now);
  unsigned long long value = static_cast<unsigned long long>(now.QuadPart) * 2654435761u ^
                             static_cast<unsigned long long>(GetCurrentProcessId()) << 24;
  value += ++counter;
  wchar_t name[32];
  swprintf(name, 32, L"~sfx%012llx.tmp", value & 0xFFFFFFFFFFFFull);
  return name;
}

bool writeAll(HANDLE file, const uint8_t* bytes, size_t size) {
  for (size_t done = 0; done < size;) {
    DWORD wrote = 0;
    DWORD part = size - done > (1u << 20) ? (1u << 20) : static_cast<DWORD>(size - done);
    if (!WriteFile(file, bytes + done, part, &wrote, nullptr) || wrote == 0) return false;
    done += wrote;
  }
  return true;
}

// Ctrl+C, Ctrl+Break, closing the console, logging off, while a file is
// pending: it goes, and the program ends as an interrupted one does
// (STATUS_CONTROL_C_EXIT; Wine's own handler would end it with 0, as if the
// build had gone well). It ends here, without the C library's exit, which
// could wait for a lock the writing thread holds.
BOOL WINAPI onConsoleEnd(DWORD) {
  EnterCriticalSection(&guard());
  PendingFile::State* s = active;
  if (!s) {
    LeaveCriticalSection(&guard());
    return FALSE;  // the system's handler, as without a build
  }
  if (s->handle != INVALID_HANDLE_VALUE && !s->named.empty() && !s->marked &&
      !(s->marked = setDisposition(s->handle, true))) {
    CloseHandle(s->handle);
    s->handle = INVALID_HANDLE_VALUE;
    DeleteFileW(s->named.c_str());
  }
  TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);  // closing the marked file
  return TRUE;
}

void watchConsole() {
  static bool watching = SetConsoleCtrlHandler(onConsoleEnd, TRUE) != FALSE;
  (void)watching;
}

}  // namespace

PendingFile::PendingFile() : state_(new State) {}

PendingFile::~PendingFile() { discard(); }

PendingFile::Made PendingFile::create(const char* path, bool, bool) {
  discard();
  watchConsole();
  std::wstring wide = widen(path);
  std::wstring target;
  Made made = wide.empty() ? Made::Failed : resolve(wide, &target);
  if (made != Made::Done) return made;
  std::wstring folder = folderPart(target);
  HANDLE file = INVALID_HANDLE_VALUE;
  std::wstring named;
  DWORD failure = ERROR_SUCCESS;
  for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
    named = folder + hiddenName();
    file = CreateFileW(named.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ,
                       nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    failure = GetLastError();
    if (file == INVALID_HANDLE_VALUE && failure != ERROR_FILE_EXISTS &&
        failure != ERROR_ALREADY_EXISTS)
      break;
  }
  if (file == INVALID_HANDLE_VALUE) {
    return failure == ERROR_ACCESS_DENIED   ? Made::Denied
           : failure == ERROR_WRITE_PROTECT ? Made::ReadOnlyDisk
                                            : Made::Failed;
  }
  {
    Hold hold;
    State& s = *state_;
    s.handle = file;
    s.target = target;
    s.named = named;
    s.marked = setDisposition(file, true);
    active = &s;
  }
  return Made::Done;
}

FILE* PendingFile::stream() {
  HANDLE copy = nullptr;
  if (state_->handle == INVALID_HANDLE_VALUE ||
      !DuplicateHandle(GetCurrentProcess(), state_->handle, GetCurrentProcess(), &copy, 0, FALSE,
                       DUPLICATE_SAME_ACCESS))
    return nullptr;
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(copy), 0);
  if (fd < 0) {
    CloseHandle(copy);
    return nullptr;
  }
  FILE* file = _fdopen(fd, "r+b");
  if (!file) _close(fd);
  return file;
}

bool PendingFile::commit() {
  bool placed = false;
  {
    Hold hold;
    State& s = *state_;
    if (s.handle == INVALID_HANDLE_VALUE) return false;
    if (!s.marked || setDisposition(s.handle, false)) {
      s.marked = false;
      // Checked: where the system renames by name (Wine), someone could have
      // swapped the hidden name for theirs.
      if (renameHandle(s.handle, s.target)) {
        s.named.clear();
        placed = names(s.target, s.handle);
      }
    }
  }
  discard();
  return placed;
}

void PendingFile::discard() {
  Hold hold;
  State& s = *state_;
  if (s.handle != INVALID_HANDLE_VALUE) {
    if (!s.named.empty() && !s.marked) s.marked = setDisposition(s.handle, true);
    CloseHandle(s.handle);
    if (!s.named.empty() && !s.marked) DeleteFileW(s.named.c_str());
  }
  if (active == &s) active = nullptr;
  s = State();
}

bool replaceContent(FILE* file, const uint8_t* bytes, size_t size) {
  if (fflush(file) != 0) return false;  // the stream's own bytes first, not after ours
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  LARGE_INTEGER earlier = {}, length = {}, start = {};
  length.QuadPart = static_cast<LONGLONG>(size);
  if (handle == INVALID_HANDLE_VALUE || !GetFileSizeEx(handle, &earlier)) return false;
  // Growing the file first takes its room (NTFS allocates it then), so that a
  // full disk refuses before a byte changes.
  if (length.QuadPart > earlier.QuadPart &&
      (!SetFilePointerEx(handle, length, nullptr, FILE_BEGIN) || !SetEndOfFile(handle)))
    return false;
  return SetFilePointerEx(handle, start, nullptr, FILE_BEGIN) && writeAll(handle, bytes, size) &&
         SetFilePointerEx(handle, length, nullptr, FILE_BEGIN) && SetEndOfFile(handle);
}

}  // namespace platform
