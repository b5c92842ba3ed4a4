/* The program the tests' packages run: it writes its current folder and its
 * arguments, one a line in UTF-8, to report.txt in its current folder, and
 * exits with the number after "--exit=" when that is its first argument;
 * given "--say", it also prints "said" on its standard output.
 *   report_args [--exit=N] [ARGUMENT...] */
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>
#include <windows.h>

enum { Room = 4096 };

static void put(FILE* out, const wchar_t* text) {
  char bytes[Room];
  if (WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, Room, NULL, NULL) > 0) {
    fprintf(out, "%s\n", bytes);
  }
}

int wmain(int argc, wchar_t** argv) {
  wchar_t folder[Room];
  FILE* out = _wfopen(L"report.txt", L"wb");
  if (!out || !GetCurrentDirectoryW(Room, folder)) return 100;
  put(out, folder);
  for (int i = 1; i < argc; ++i) {
    put(out, argv[i]);
    if (wcscmp(argv[i], L"--say") == 0) puts("said");
  }
  fclose(out);
  return argc > 1 && wcsncmp(argv[1], L"--exit=", 7) == 0 ? _wtoi(argv[1] + 7) : 0;
}
