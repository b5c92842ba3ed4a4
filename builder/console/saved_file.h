// Reading a saved description, for "open" and for a scripted build.
#pragma once

#include <string>

#include "builder/console/console_session.h"

/// The text of a saved description up to its first NUL, in UTF-8. False, with
/// the message shown through `session`, when it cannot be opened or read.
bool readSavedFile(ConsoleSession& session, const char* path, std::string& bytes);
