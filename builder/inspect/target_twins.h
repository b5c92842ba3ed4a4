// Entries of one package that go to one file on Windows: their folders and
// names differ at most in case or separators. Such a package still installs,
// the later entry standing, but the earlier one's contents are lost.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "builder/inspect/package_reader.h"

struct TargetTwin {
  uint32_t earlier;  // entry numbers, from 1
  uint32_t later;
  std::string target;  // the later entry's folder and name, UTF-8
};

/// Every entry whose target an earlier entry has already, in entry order.
std::vector<TargetTwin> targetTwins(PackageReader& reader);

/// The warning line about `twin`, without its end.
std::string twinWarning(const TargetTwin& twin);
