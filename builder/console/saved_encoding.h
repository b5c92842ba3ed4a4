// How a saved description's bytes are encoded: as "save" writes them (UTF-8,
// or the ANSI code page of earlier Windows builders), or as an editor such as
// Notepad saves them, with a byte-order mark: UTF-8, UTF-16 LE or BE.
#pragma once

#include <string>

/// Turns `bytes`, a saved description as read from its file, into its text in
/// UTF-8 up to its first NUL: a UTF-8 byte-order mark is dropped, UTF-16 with
/// its mark decoded; other bytes are as "open" always took them. Returns null,
/// or the message text (its subject being the file) when the UTF-16 text ends
/// in an odd byte or holds half a surrogate pair; `bytes` is unspecified then.
const char* decodeSavedText(std::string& bytes);

/// True when `start`, the first bytes of a saved description, begin with a
/// UTF-16 byte-order mark: its NULs are no end then.
bool startsAsUtf16(const std::string& start);
