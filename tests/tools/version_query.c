/* Prints a file's version strings and fixed versions through the system's own
 * version API:  version_query FILE  ->  one "Key=Value" line each. */
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

static const wchar_t* const keys[] = {L"ProductName", L"CompanyName", L"ProductVersion",
                                      L"FileVersion"};

int wmain(int argc, wchar_t** argv) {
  DWORD ignored = 0, size;
  void* block;
  VS_FIXEDFILEINFO* fixed;
  UINT length = 0;
  size_t i;
  if (argc != 2) return 2;
  /* Zero means that no version information could be found, which ends the program with 1. */
  size = GetFileVersionInfoSizeW(argv[1], &ignored);
  if (size == 0) return 1;
  block = malloc(size);
  if (!block || !GetFileVersionInfoW(argv[1], 0, size, block)) return 1;
  for (i = 0; i < sizeof keys / sizeof keys[0]; ++i) {
    wchar_t path[64];
    wchar_t* value = NULL;
    char narrow[256];
    /* The strings are looked up in the US English, Unicode table only; a key absent there is
       skipped without an error. */
    swprintf(path, 64, L"\\StringFileInfo\\040904b0\\%ls", keys[i]);
    /* The value points into the block, which must therefore stay allocated until the last line is
       printed. */
    if (!VerQueryValueW(block, path, (void**)&value, &length)) continue;
    WideCharToMultiByte(CP_UTF8, 0, value, -1, narrow, sizeof narrow, NULL, NULL);
    printf("%ls=%s\n", keys[i], narrow);
  }
  if (VerQueryValueW(block, L"\\", (void**)&fixed, &length) && length >= sizeof *fixed)
    printf("FileVersionMS=%lu\nFileVersionLS=%lu\nProductVersionMS=%lu\nProductVersionLS=%lu\n",
           fixed->dwFileVersionMS, fixed->dwFileVersionLS, fixed->dwProductVersionMS,
           fixed->dwProductVersionLS);
  free(block);
  return 0;
}
