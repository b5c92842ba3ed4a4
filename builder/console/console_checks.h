// The checks and the build as the console runs them: "test" and "build".
#pragma once

#include "builder/console/console_session.h"
#include "builder/description/folder_values.h"

/// The checks of `session`'s description in their order, as the console says
/// them: each fault on a line of its own on standard output, each folder
/// `folders` finds unfit (none asked when null) as a message; then, unless a
/// value or a folder is unfit, whether the structure is correct. True when
/// everything passed.
bool consoleChecks(ConsoleSession& session, FolderJudge folders);

/// What "build" does: the checks, then the package. True on "Build complete ";
/// otherwise it sets `session.anyBuildFailed`.
bool buildDescription(ConsoleSession& session);
