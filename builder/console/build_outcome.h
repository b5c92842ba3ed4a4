// Whether a "build" of the run failed: the builder's exit status tells scripts.
#pragma once

#include "builder/description/folder_values.h"

/// Set by every "build" that does not end in "Build complete "; never cleared.
extern bool anyBuildFailed;

/// What "build" does: the checks, then the package. True on "Build complete ".
bool buildDescription();

/// The description's folders by `judge`, each unfit one reported; true when all fit.
bool foldersFit(FolderJudge judge);
