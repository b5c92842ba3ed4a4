// `sfxbuild FILE` as a fuzz target runs it: a fresh run's strict build of one
// description file.
#pragma once

#include <string>
#include <vector>

#include "builder/console/script_build.h"

namespace fuzz_support {

/// Builds the description file at `path`; the path of the package when it
/// says it was built, else empty. The package's name counts from the file's folder.
inline std::string builtPackage(const std::string& path) {
  std::vector<std::string> packages;
  if (buildFiles({path}, BuildOptions(), &packages) != 0) return std::string();
  return packages.empty() ? std::string() : packages[0];
}

}  // namespace fuzz_support
