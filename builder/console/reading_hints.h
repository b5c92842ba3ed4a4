// The hint line a scripted build adds after a message that a common slip
// causes: a string that runs on past its line, a value without its double
// quotes, a misspelt word, a folder without its back slash, an installer
// word outside its words, a version out of shape or of fewer than four numbers.
#pragma once

#include <string>

#include "builder/console/tokenizer.h"
#include "builder/description/element_node.h"

/// The hint for a message about the current token of `reading`; empty when
/// no slip explains it.
std::string readingHint(const Tokenizer& reading);

/// The words a refused value of an installer word (temporary, switches,
/// places, rights) may be, or empty for any other element.
std::string valueHint(const ElementNode* node);

/// The hint for the fault folderFault found in `folder`, or empty.
std::string folderHint(const char* fault, const std::string& folder);

/// The hint for the build's message `text` about the value of `node` (null:
/// none), or empty: what a version looks like after its "Error format ", that
/// -o DIR puts a package elsewhere after "File not create ".
std::string buildHint(const char* text, const ElementNode* node);

/// How a product version of fewer than four numbers fills the file version
/// (from the right); empty for four numbers, or one the build refuses.
std::string versionFillHint(const std::string& version);
