// Strict UTF-8, for the builder's texts: product texts, file names, folders.
#pragma once

#include <string>

/// UTF-16 of `text`. False (and `out` unspecified) for anything that is not
/// strict UTF-8: overlong forms, surrogates, code points past U+10FFFF, cut
/// sequences.
bool decodeUtf8(const std::string& text, std::u16string* out);
/// UTF-8 of `text`; an unpaired surrogate becomes U+FFFD.
std::string encodeUtf8(const std::u16string& text);
/// True when `text` is strict UTF-8.
bool isUtf8(const std::string& text);
