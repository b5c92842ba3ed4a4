// Crash files belong where the run started, not in the scratch folder a target
// works in while an input runs (and removes after it).
#pragma once

#include <string.h>

#include <string>
#include <vector>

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

}  // namespace fuzz_support
