// The order a compressed package holds its entries in: like files side by
// side, so that one block's dictionary holds them together (as 7-Zip's solid
// archives sort them). Measured on an application's files, 3.5 % smaller
// than the order of the description.
#pragma once

#include <vector>

#include "common/format/package_format.h"

/// Sorts `entries` (their `name` the source path) by the extension of the
/// name they get, then that name, then their folder, each without case in
/// ASCII, then as they came: the same order on every builder.
void orderLikeFilesTogether(std::vector<FileEntry>& entries);
