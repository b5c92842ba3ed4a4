/* Copies every file of one folder and its subfolders into another, 256 KiB at
 * a time, as a plain 32-bit program does: the yardstick the stub's extraction
 * is measured by.
 *   block_copy SOURCE-FOLDER TARGET-FOLDER */
#include <wchar.h>
#include <windows.h>

enum { Block = 262144, Room = 1024 };

static char block[Block];

/* `folder` "\" `name` into `out`; 0 when it does not fit. */
static int join(wchar_t* out, const wchar_t* folder, const wchar_t* name) {
  if (wcslen(folder) + wcslen(name) + 2 > Room) return 0;
  wcscpy(out, folder);
  wcscat(out, L"\\");
  wcscat(out, name);
  return 1;
}

static int copyFile(const wchar_t* from, const wchar_t* to) {
  HANDLE in = CreateFileW(from, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, NULL);
  if (in == INVALID_HANDLE_VALUE) return 0;
  HANDLE out = CreateFileW(to, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  int ok = out != INVALID_HANDLE_VALUE;
  for (DWORD got = 0; ok && ReadFile(in, block, Block, &got, NULL) && got > 0;) {
    DWORD written = 0;
    ok = WriteFile(out, block, got, &written, NULL) && written == got;
  }
  if (out != INVALID_HANDLE_VALUE && !CloseHandle(out)) ok = 0;
  CloseHandle(in);
  return ok;
}

static int isDotLevel(const wchar_t* name) {
  return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

static int copyFolder(const wchar_t* source, const wchar_t* target) {
  wchar_t pattern[Room], from[Room], to[Room];
  WIN32_FIND_DATAW found;
  if (!join(pattern, source, L"*")) return 0;
  CreateDirectoryW(target, NULL);
  HANDLE search = FindFirstFileW(pattern, &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  int ok = 1;
  do {
    int folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (folder && isDotLevel(found.cFileName)) continue;
    ok = join(from, source, found.cFileName) && join(to, target, found.cFileName) &&
         (folder ? copyFolder(from, to) : copyFile(from, to));
  } while (ok && FindNextFileW(search, &found));
  FindClose(search);
  return ok;
}

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  return copyFolder(argv[1], argv[2]) ? 0 : 1;
}
