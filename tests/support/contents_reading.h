// Test-only: a package's files' bytes as the stub takes them from
// PackageContents, after the judgement.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "common/reporter.h"

namespace testing_support {

/// Every file's bytes of `package` as `threads` decoding at once hand them
/// over, in pieces of at most `piece`. The judgement must pass it. Where the
/// contents fail, the last file holds what came before, and `report` says why.
std::vector<std::string> readContents(Reporter& report, const std::string& package,
                                      uint32_t threads, uint32_t piece);

}  // namespace testing_support
