// Windows-1252, how names of packages without a code page record are read
// where there is no Windows ANSI code page to read them in.
#pragma once

/// The character of `byte`; the five bytes the code page leaves undefined
/// read, as on Windows, as the control character of the same number.
char16_t fromWindows1252(unsigned char byte);
