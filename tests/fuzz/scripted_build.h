// `sfxbuild FILE` as a fuzz target runs it: a fresh run's strict build of one
// description file.
#pragma once

#include <string>

#include "builder/console/build_outcome.h"
#include "builder/console/script_build.h"
#include "builder/description/element_schema.h"
#include "builder/package/description_reads.h"
#include "common/reporter.h"
#include "platform/path_parts.h"

namespace fuzz_support {

/// Builds the description file at `path`; the path of the package when it
/// says it was built, else empty. The package's name counts from the file's folder.
inline std::string builtPackage(const std::string& path) {
  anyBuildFailed = false;  // the run's verdict, never cleared by the builder
  reporter.error = false;
  reporter.message.clear();
  bool built = buildFiles({path}) == 0;
  reporter.error = false;
  reporter.message.clear();
  std::string name;
  if (!built || !firstChildValue(docInstaller, Token::Installer, "installer", "name", &name)) {
    return std::string();
  }
  return platform::folderOf(path) + name;
}

}  // namespace fuzz_support
