/* Writes COUNT files of SIZE bytes each into FOLDER, cut in order from the
 * bytes of BLOB that follow OFFSET, read 256 KiB at a time as the stub reads
 * its package: the benchmarks' yardstick for the stub's cost per file.
 *   file_loop BLOB OFFSET SIZE COUNT FOLDER */
#include <stdlib.h>
#include <wchar.h>
#include <windows.h>

enum { Block = 262144, Room = 1024 };

static char block[Block];

int wmain(int argc, wchar_t** argv) {
  if (argc != 6) return 2;
  long long offset = _wtoi64(argv[2]);
  DWORD size = (DWORD)_wtoi(argv[3]), count = (DWORD)_wtoi(argv[4]);
  HANDLE in = CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, NULL);
  LARGE_INTEGER at;
  at.QuadPart = offset;
  if (in == INVALID_HANDLE_VALUE || !SetFilePointerEx(in, at, NULL, FILE_BEGIN)) return 1;
  CreateDirectoryW(argv[5], NULL);
  DWORD held = 0, used = 0;
  for (DWORD i = 0; i < count; ++i) {
    wchar_t path[Room];
    swprintf(path, Room, L"%ls\\f%05lu.bin", argv[5], (unsigned long)i);
    HANDLE out =
        CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (out == INVALID_HANDLE_VALUE) return 1;
    for (DWORD left = size; left > 0;) {
      if (used == held) {
        if (!ReadFile(in, block, Block, &held, NULL) || held == 0) return 1;
        used = 0;
      }
      DWORD n = held - used < left ? held - used : left, written = 0;
      if (!WriteFile(out, block + used, n, &written, NULL) || written != n) return 1;
      used += n;
      left -= n;
    }
    if (!CloseHandle(out)) return 1;
  }
  CloseHandle(in);
  return 0;
}
