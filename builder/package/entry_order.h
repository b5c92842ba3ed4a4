// The order a compressed package holds its entries in: like files side by
// side, so that one block's dictionary holds them together (as 7-Zip's solid
// archives sort them), and the executables in blocks of their own, which
// their branch filter suits.
#pragma once

#include <stdint.h>

#include <vector>

#include "common/format/package_format.h"
#include "common/reporter.h"

/// Sorts `entries` (their `name` the source path): first the executables
/// (whose heads suit a branch filter, code_filter.h) as one kind, whatever
/// their extension, then the other files by the extension of the name they
/// get; within a kind by that name, then by size (copies of a file under one
/// name side by side), then by folder, names and folders without case in
/// ASCII, then as they came: the same order on every builder. False, with
/// the failure recorded, when a source's head cannot be read.
bool orderLikeFilesTogether(Reporter& report, std::vector<FileEntry>& entries);

/// How a file stands to the one before it in that order, from the likest:
/// of one size (likely copies); of one family of names (the name before its
/// extension and its first '_', without digits: msvcr100.dll and msvcr71.dll
/// are one, mfc42.dll another); of another family; of another kind
/// (executable or not, or another extension).
enum class LikeBorder : uint8_t { None, Alike, Family, Kind };

/// `beforeCode`, `afterCode`: whether each source holds an executable's
/// headers, as the order tells them.
LikeBorder likeBorder(const FileEntry& before, bool beforeCode, const FileEntry& after,
                      bool afterCode);
