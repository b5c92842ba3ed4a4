// The words of a command line, read as the Microsoft C runtime reads argv.
#pragma once

/// Past the program's name at the start of `line` (quotes group, back
/// slashes are plain, as the C runtime reads argv[0]) and the blanks after it.
const char16_t* afterProgramName(const char16_t* line);

/// Past the blanks at `p`.
const char16_t* skipBlanks(const char16_t* p);

/// Reads the word at `p` (not a blank) into `out`, NUL-terminated, which has
/// room for the units up to the word's end and one more. Returns its end:
/// a blank outside quotes, or the end of the line.
const char16_t* readWord(const char16_t* p, char16_t* out);

/// The rest of `word` after `text` (ASCII, lower case), case ignored; null
/// when `word` does not start with it.
const char16_t* afterText(const char16_t* word, const char* text);
