// Runs --extract over arbitrary package bytes into a scratch folder, whatever
// the entries' folders and names say (drives, roots, "..", both separators).
// Nothing may appear or vanish anywhere in the sandbox around it: the package
// sits three levels down, so a way out by up to three ".." lands inside it.
#include <fcntl.h>
#include <ftw.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>

#include "builder/inspect/inspect_commands.h"
#include "tests/fuzz/scratch_run.h"

namespace {

char sandbox[] = "extract_fuzz_XXXXXX";
std::string inner;  // where the package and the target folder lie
std::set<std::string> seen;

int noteOne(const char* path, const struct stat*, int, struct FTW*) {
  seen.insert(path);
  return 0;
}

// Every path of the sandbox but the target folder and what lies below it.
std::set<std::string> sandboxPaths() {
  seen.clear();
  nftw(sandbox, noteOne, 16, FTW_PHYS);
  std::string target = inner + "/out";
  std::set<std::string> outside;
  for (const std::string& path : seen) {
    bool inTarget = path.compare(0, target.size(), target) == 0 &&
                    (path.size() == target.size() || path[target.size()] == '/');
    if (!inTarget) outside.insert(path);
  }
  return outside;
}

// Runs `--extract` with its messages out of the way of the fuzzer's own.
int extractQuietly(const char* package, const char* folder) {
  fflush(stderr);
  int kept = dup(2);
  int quiet = open("/dev/null", O_WRONLY);
  dup2(quiet, 2);
  close(quiet);
  int status = extractPackage(package, folder);
  fflush(stderr);
  dup2(kept, 2);
  close(kept);
  return status;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!fuzz_support::startScratch(sandbox)) return 1;
  inner = std::string(sandbox) + "/a/b/c";
  for (const char* level : {"/a", "/a/b", "/a/b/c"}) {
    if (mkdir((std::string(sandbox) + level).c_str(), 0700) != 0) return 1;
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string package = inner + "/package.exe";
  FILE* file = fopen(package.c_str(), "wb");
  if (!file || fwrite(data, 1, size, file) != size || fclose(file) != 0) abort();
  std::set<std::string> before = sandboxPaths();
  std::string target = inner + "/out";
  int status = extractQuietly(package.c_str(), target.c_str());
  if (status != 0 && status != 1) abort();
  std::set<std::string> after = sandboxPaths();
  if (after != before) {
    for (const std::string& path : after) {
      if (!before.count(path)) fprintf(stderr, "extract_fuzz: made outside: %s\n", path.c_str());
    }
    abort();
  }
  fuzz_support::removeTree(target);
  return 0;
}
