// The word of the command language a misspelt word most likely meant, for the
// hints of a scripted build.
#pragma once

#include <string>

/// The element or command word nearest to `word` by edits (a letter added,
/// dropped, changed, or two swapped; case ignored), when it is near enough to
/// be a slip: one edit for words of up to four letters, two for longer ones.
/// Null when none is; the first in table order wins a tie.
const char* nearestWord(const std::string& word);

/// The edits between `a` and `b` as nearestWord counts them.
size_t wordDistance(const std::string& a, const std::string& b);
