// The hint line a scripted build adds after a message that a common slip
// causes: a string that runs on past its line, a value without its double
// quotes, a misspelt word, a folder without its back slash.
#pragma once

#include <string>

#include "builder/console/tokenizer.h"

/// The hint for a message about the current token of `reading`; empty when
/// no slip explains it.
std::string readingHint(const Tokenizer& reading);

/// The hint for the fault folderFault found in `folder`, or empty.
std::string folderHint(const char* fault, const std::string& folder);
