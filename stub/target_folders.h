// Where this run puts the files: the installer's folder replaced by the one
// the switches name or by a private temporary folder, and the places a
// folder starts with resolved on this machine.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "common/format/package_format.h"
#include "common/format/package_places.h"
#include "common/format/record_list.h"
#include "common/text.h"

/// The folder `place` stands for on this machine (UTF-16, NUL-terminated in
/// `room` units); false when the system names none. systemPlace, or a test's fake.
using PlaceLookup = bool (*)(const Place& place, char16_t* out, size_t room);

/// Asks the system: an environment variable (or its fallback), the
/// temporary folder, the Windows folder.
bool systemPlace(const Place& place, char16_t* out, size_t room);

struct FolderPlan {
  const char* extract;        // the installer's folder as written
  const char* installFolder;  // replaces `extract` where a folder starts with it; null: kept
  bool places;                // a leading place is resolved
  bool confined;              // a folder outside `extract` is damage (temporary extraction)
};

/// `folder` with a leading place resolved, in UTF-8: the place's folder
/// without its closing separator, then the rest ("\" when there is none).
/// False, recorded ("The system names no folder for" and the place), when
/// the system names none or it is no UTF-8 text of a folder's length.
bool resolvePlace(const char* folder, PlaceLookup lookup, Text* out);

/// The folder the installer's files go to on this run, in `*out`.
bool installFolderOf(const FolderPlan& plan, PlaceLookup lookup, Text* out);

/// Rewrites every entry's folder by `plan`. A package whose names are read
/// in the ANSI code page (`*codePage` 0) and are all ASCII is read as UTF-8
/// once a folder given in UTF-8 is not ASCII. False, recorded, for a folder
/// that no longer fits ("Path too long " and the path), one outside the
/// confined folder ("Package damaged " and `packageName`), a place the
/// system names no folder for, or a folder not ASCII among names in the
/// ANSI code page ("Error in path" and the folder).
bool placeEntries(RecordList<FileEntry>& entries, const FolderPlan& plan, PlaceLookup lookup,
                  uint32_t* codePage, const char* packageName);
