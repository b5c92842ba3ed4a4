// ASCII letters without case, as Windows compares the names and words that
// the package and its switches spell in ASCII; other bytes stand as they are.
#pragma once

inline char asciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
