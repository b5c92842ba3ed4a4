// The oracle of every target that builds: what the builder says it wrote,
// --verify's reader, reading the file, calls ok.
#pragma once

#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "builder/inspect/package_file.h"
#include "builder/inspect/package_reader.h"

namespace fuzz_support {

/// Aborts, saying why, unless the package at `path` is judged ok.
inline void requirePackageOk(const std::string& path) {
  PackageFile file;
  std::string problem;
  if (!file.open(path.c_str(), &problem)) {
    fprintf(stderr, "fuzz: built %s, which cannot be read: %s\n", path.c_str(), problem.c_str());
    abort();
  }
  Judgement judgement = PackageReader(file).judge();
  if (judgement.verdict == Verdict::Ok) return;
  fprintf(stderr, "fuzz: built %s, judged %s (%s)\n", path.c_str(), verdictName(judgement.verdict),
          judgement.reason.c_str());
  abort();
}

}  // namespace fuzz_support
