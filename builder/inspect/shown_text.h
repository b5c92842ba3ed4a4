// Texts from a package as the inspection commands print them: a name may hold
// control characters that would retitle or clear the user's terminal, or
// disguise the path, if printed as they are.
#pragma once

#include <string>

/// `text` with every control character (C0, DEL and, in UTF-8, C1) written as
/// an escape: "\x1b", "\x7f", "\u009b". Other bytes stay as they are.
std::string escapedControls(const std::string& text);

/// UTF-8 `text`, so escaped, in the program's narrow code page.
std::string shownText(const std::string& text);
