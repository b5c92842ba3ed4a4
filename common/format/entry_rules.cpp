#include "common/format/entry_rules.h"

#include <string.h>

#include "common/format/entry_paths.h"
#include "common/format/package_places.h"
#include "platform/wide_text.h"

namespace {

bool isSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

bool isAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

char16_t upperAscii(char16_t c) {
  return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

// The `n` units of `text` are `word`, whatever the case of its letters.
bool sameWord(const char16_t* text, size_t n, const char* word) {
  size_t i = 0;
  for (; i < n && word[i]; ++i) {
    if (upperAscii(text[i]) != static_cast<unsigned char>(word[i])) return false;
  }
  return i == n && word[i] == '\0';
}

// Windows takes the superscript digits for ports too: COM¹ is a device.
bool isPortDigit(char16_t c) {
  return (c >= u'1' && c <= u'9') || c == u'\u00b9' || c == u'\u00b2' || c == u'\u00b3';
}

// Units of the start that holds no level to judge: "X:", a root, "\\?\" with
// its drive, or the "\\" of a server, whose server and share are levels.
size_t startOf(const char16_t* path) {
  size_t at = 0;
  if (path[0] == u'\\' && path[1] == u'\\' && path[2] == u'?' && path[3] == u'\\') {
    at = 4;
  } else if (isSeparator(path[0]) && isSeparator(path[1])) {
    return 2;
  }
  if (isAsciiLetter(path[at]) && path[at + 1] == u':') at += 2;
  if (isSeparator(path[at])) ++at;
  return at;
}

PathFault levelFault(const char16_t* level, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (refusedInLevel(level[i])) return PathFault::Character;
  }
  if (n == 0 || n > MaxLevelUnits) return PathFault::Level;
  // Windows drops a trailing dot or blank; this also covers "." and "..".
  char16_t last = level[n - 1];
  if (last == u'.' || last == u' ' || isDeviceName(level, n)) return PathFault::Level;
  return PathFault::None;
}

// `text` in UTF-16 into `wide`, or its bytes as units where it does not convert.
bool widened(const char* text, uint32_t codePage, char16_t (&wide)[WidePathRoom]) {
  if (strlen(text) >= WidePathRoom) return false;
  return platform::widen(text, codePage, wide, WidePathRoom) ||
         platform::widen(text, 0, wide, WidePathRoom);
}

}  // namespace

bool fieldTerminated(const char* field, size_t room) {
  return memchr(field, '\0', room) != nullptr;
}

bool refusedInLevel(char16_t c) {
  // Of the units 0x20 to 0x3F, one bit each: " * : < > ?
  constexpr uint32_t Punctuation = 1u << (u'"' - 0x20) | 1u << (u'*' - 0x20) | 1u << (u':' - 0x20) |
                                   1u << (u'<' - 0x20) | 1u << (u'>' - 0x20) | 1u << (u'?' - 0x20);
  if (c < 0x20) return c > 0;
  if (c < 0x40) return Punctuation >> (c - 0x20) & 1u;
  return c == u'|';
}

bool isDeviceName(const char16_t* level, size_t n) {
  // Windows also ignores blanks before the extension: "NUL .txt" is NUL.
  size_t stem = 0;
  while (stem < n && level[stem] != u'.') ++stem;
  while (stem > 0 && level[stem - 1] == u' ') --stem;
  // One text of words, each ended by its zero: no table of pointers to relocate.
  static const char plain[] = "CON\0PRN\0AUX\0NUL\0CONIN$\0CONOUT$";
  for (const char* word = plain; word < plain + sizeof plain; word += strlen(word) + 1) {
    if (sameWord(level, stem, word)) return true;
  }
  if (stem != 4 || !isPortDigit(level[3])) return false;
  return sameWord(level, 3, "COM") || sameWord(level, 3, "LPT");
}

PathFault pathFault(const char16_t* path) {
  for (size_t at = startOf(path); path[at];) {
    size_t end = at;
    while (path[end] && !isSeparator(path[end])) ++end;
    PathFault fault = levelFault(path + at, end - at);
    if (fault != PathFault::None) return fault;
    if (!path[end]) break;
    at = end + 1;
  }
  return PathFault::None;
}

bool bareEntryName(const char16_t* name) {
  size_t n = 0;
  for (; name[n]; ++n) {
    if (isSeparator(name[n])) return false;
  }
  return levelFault(name, n) == PathFault::None;
}

bool bareNarrowName(const char* name, uint32_t codePage) {
  char16_t wide[WidePathRoom];
  return widened(name, codePage, wide) && bareEntryName(wide);
}

PathFault narrowPathFault(const char* path, uint32_t codePage) {
  char16_t wide[WidePathRoom];
  return widened(path, codePage, wide) ? pathFault(wide) : PathFault::Level;
}

bool placesFit(const char* folder) {
  for (size_t at = 0; folder[at];) {
    size_t end = at;
    while (folder[end] && folder[end] != '\\' && folder[end] != '/') ++end;
    if (end - at >= 3 && folder[at] == '%' && folder[end - 1] == '%') {
      size_t length = 0;
      if (at != 0 || !placeOf(folder, &length) || length != end) return false;
    }
    if (!folder[end]) break;
    at = end + 1;
  }
  return true;
}
