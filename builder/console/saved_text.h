// The text form of a saved description, read as the command language.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

/// Turns the text form of a description into the command language: comments
/// into the word "comment", closing tags and the remaining angle brackets into
/// blanks. `text` ends at its first NUL. With `lineStarts`, it receives where
/// each line of `text` after the first starts in the result.
std::string convertSavedText(const char* text, size_t count,
                             std::vector<uint32_t>* lineStarts = nullptr);
