// What makes a file entry of a package fit to be written on Windows. The
// stub and the builder's package reader judge entries by these same rules, so
// that a package one of them calls damaged the other refuses too.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "common/file_time.h"

/// True when the field holds its NUL.
bool fieldTerminated(const char* field, size_t room);

/// True for a character Windows refuses anywhere in a path: a control
/// character or one of < > " | ? *.
inline bool refusedInAnyPath(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return u < 0x20 || c == '<' || c == '>' || c == '"' || c == '|' || c == '?' || c == '*';
}

/// True when `name` is one of the names Windows keeps for devices (CON, PRN,
/// AUX, NUL, COM1 to COM9, LPT1 to LPT9, CONIN$, CONOUT$), in any case, with
/// or without an extension. For narrow names and UTF-16 ones alike.
template <typename Char>
bool isDeviceName(const Char* name);

/// True when `name` names a plain file in its folder: not empty, not "." or
/// "..", no "\", "/" or ":", no device name, no trailing dot or blank (which
/// Windows drops).
template <typename Char>
bool bareEntryName(const Char* name);

// ---- templates ---------------------------------------------------------------

namespace entry_rules_detail {

template <typename Char>
Char upper(Char c) {
  return c >= 'a' && c <= 'z' ? static_cast<Char>(c - 'a' + 'A') : c;
}

// The first `n` units of `text` are `word`, whatever their case.
template <typename Char>
bool sameWord(const Char* text, size_t n, const char* word) {
  size_t i = 0;
  for (; i < n && word[i]; ++i) {
    if (upper(text[i]) != static_cast<Char>(word[i])) return false;
  }
  return i == n && word[i] == '\0';
}

}  // namespace entry_rules_detail

template <typename Char>
bool isDeviceName(const Char* name) {
  using entry_rules_detail::sameWord;
  // Windows also ignores blanks before the extension: "NUL .txt" is NUL.
  size_t n = 0;
  while (name[n] && name[n] != '.') ++n;
  while (n > 0 && name[n - 1] == ' ') --n;
  static const char* const plain[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
  for (const char* word : plain) {
    if (sameWord(name, n, word)) return true;
  }
  if (n != 4 || name[3] < '1' || name[3] > '9') return false;
  return sameWord(name, 3, "COM") || sameWord(name, 3, "LPT");
}

template <typename Char>
bool bareEntryName(const Char* name) {
  size_t n = 0;
  for (; name[n]; ++n) {
    if (name[n] == '\\' || name[n] == '/' || name[n] == ':') return false;
  }
  // Trailing dots and blanks also cover "." and "..".
  return n > 0 && name[n - 1] != '.' && name[n - 1] != ' ' && !isDeviceName(name);
}
