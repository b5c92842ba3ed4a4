// The scratch folder of a fuzz target: made once, with each input's package and
// run folder inside it, emptied after every input and removed at exit.
#pragma once

#include <ftw.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace fuzz_support {

inline int removeOne(const char* path, const struct stat*, int, struct FTW*) {
  return remove(path);
}

/// Removes `path` and everything below it, links as links.
inline void removeTree(const std::string& path) {
  nftw(path.c_str(), removeOne, 16, FTW_DEPTH | FTW_PHYS);
}

/// Makes the folder of the mkdtemp template `base` (which must live to the end)
/// and removes it at exit; standard output goes to /dev/null, so that the
/// programs' messages stay out of the fuzzer's report. False when it cannot.
inline bool startScratch(char* base) {
  static char* made = nullptr;
  if (!freopen("/dev/null", "w", stdout) || !mkdtemp(base)) return false;
  made = base;
  atexit([] { removeTree(made); });
  return true;
}

/// Enters a fresh, empty base/run.
inline void enterEmptyRun(const char* base) {
  std::string run = std::string(base) + "/run";
  if (mkdir(run.c_str(), 0700) != 0 || chdir(run.c_str()) != 0) abort();
}

/// Writes the input to base/package.exe and enters a fresh base/run.
inline void enterRun(const char* base, const uint8_t* data, size_t size) {
  enterEmptyRun(base);
  FILE* package = fopen("../package.exe", "wb");
  if (!package || fwrite(data, 1, size, package) != size || fclose(package) != 0) abort();
}

/// Leaves base/run and removes it with all the input wrote.
inline void leaveRun(const char* base) {
  if (chdir("../..") != 0) abort();
  removeTree(std::string(base) + "/run");
}

}  // namespace fuzz_support
