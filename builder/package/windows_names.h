// File names as the target system sees them: a package is extracted on
// Windows, which refuses some names Linux allows and ignores case.
#pragma once

#include <string>

/// False for a name Windows cannot create: one holding < > : " / \ | ? * or a
/// control character, ending in a dot or a blank, or a device name (CON, PRN,
/// AUX, NUL, COM1 to COM9, LPT1 to LPT9, CONIN$, CONOUT$) with or without an
/// extension.
bool isWindowsName(const std::string& name);

/// The name with ASCII letters in lower case: two names with the same key
/// are one file to Windows.
std::string caseKey(const std::string& name);
