// Crash files belong where the run started, not in the scratch folder a target
// works in while an input runs (and removes after it).
#pragma once

#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/fuzz/scratch_run.h"

namespace fuzz_support {

/// Adds -artifact_prefix=FOLDER/ to libFuzzer's arguments unless one is given.
inline void keepArtifactsIn(const std::string& folder, int* argc, char*** argv) {
  static std::vector<char*> args(*argv, *argv + *argc);
  static std::string prefix = "-artifact_prefix=" + folder + "/";
  for (const char* arg : args) {
    if (strncmp(arg, "-artifact_prefix=", 17) == 0) return;
  }
  args.push_back(&prefix[0]);
  *argc = static_cast<int>(args.size());
  args.push_back(nullptr);
  *argv = args.data();
}

/// A target's whole start: its crash files kept where the run started, then
/// startScratch(base). 0 when ready, as LLVMFuzzerInitialize returns it.
inline int startKeepingArtifacts(char* base, int* argc, char*** argv) {
  char* started = getcwd(nullptr, 0);
  if (!started) return 1;
  keepArtifactsIn(started, argc, argv);
  free(started);
  return startScratch(base) ? 0 : 1;
}

}  // namespace fuzz_support
