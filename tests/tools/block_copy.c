/* Copies every file of one folder into another, 256 KiB at a time, as a plain
 * 32-bit program does: the yardstick the stub's extraction is measured by.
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

int wmain(int argc, wchar_t** argv) {
  wchar_t pattern[Room], from[Room], to[Room];
  WIN32_FIND_DATAW found;
  if (argc != 3 || !join(pattern, argv[1], L"*")) return 2;
  CreateDirectoryW(argv[2], NULL);
  HANDLE search = FindFirstFileW(pattern, &found);
  if (search == INVALID_HANDLE_VALUE) return 1;
  int ok = 1;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    ok = join(from, argv[1], found.cFileName) && join(to, argv[2], found.cFileName) &&
         copyFile(from, to);
  } while (ok && FindNextFileW(search, &found));
  FindClose(search);
  return ok ? 0 : 1;
}
