// The text form of a saved description, read as the command language.
#pragma once

#include <stddef.h>

#include <string>

/// Turns the text form of a description into the command language: comments
/// into the word "comment", closing tags and the remaining angle brackets into
/// blanks. `text` ends at its first NUL.
std::string convertSavedText(const char* text, size_t count);
