// Where this run puts the files: the installer's folder replaced by the one
// the switches name or by a private temporary folder, and the places a
// folder starts with resolved on this machine.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "common/format/package_format.h"
#include "common/format/package_places.h"
#include "common/format/record_list.h"

/// The folder `place` stands for on this machine (UTF-16, NUL-terminated in
/// `room` units); false when the system names none. systemPlace, or a test's fake.
using PlaceLookup = bool (*)(const Place& place, char16_t* out, size_t room);

/// Asks the system: an environment variable (or its fallback), or the
/// temporary folder.
bool systemPlace(const Place& place, char16_t* out, size_t room);

struct FolderPlan {
  const char* extract;        // the installer's folder as written
  const char* installFolder;  // replaces `extract` where a folder starts with it; null: kept
  bool places;                // a leading place is resolved
  bool confined;              // a folder outside `extract` is damage (temporary extraction)
  uint32_t codePage;          // of the names, which the places' folders are written in
  PlaceLookup lookup;
};

/// `a` followed by `folder` in `out` (PathRoom bytes); with `a` empty, a
/// leading place of `folder` resolved when the plan has `places`: the place's folder without
/// its closing separator, then the rest ("\" when there is none). False,
/// recorded, when the system names no folder for the place, or none the
/// code page can write ("The system names no folder for" and the place), or
/// the result does not fit ("Path too long " and as much as fits).
bool resolveFolder(const FolderPlan& plan, const char* a, const char* folder, char* out);

/// Rewrites every entry's folder by `plan`. False, recorded, for a folder
/// that no longer fits, a place without a folder, or one outside the
/// confined folder ("Package damaged " and `packageName`).
bool placeEntries(RecordList<FileEntry>& entries, const FolderPlan& plan, const char* packageName);
