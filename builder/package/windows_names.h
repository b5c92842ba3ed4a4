// File names as the target system sees them: a package is extracted on
// Windows, which refuses some names the builder's system allows and ignores
// case. The builders judge by the entry rules the stub judges by.
#pragma once

#include <string>

/// `text` in UTF-16, read in the code page of the builder's names; where it
/// does not convert (the code-page check refuses it), its bytes as units.
std::u16string windowsText(const std::string& text);

/// False for a name Windows cannot create: one holding < > : " / \ | ? * or a
/// control character, ending in a dot or a blank, longer than 255 UTF-16
/// units, or a device name (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9,
/// CONIN$, CONOUT$) with or without an extension.
bool isWindowsName(const std::string& name);

/// False for a folder, or a folder followed by a name, that Windows refuses
/// by the same rules, level by level.
bool isWindowsPath(const std::string& path);

/// The target path in the form Windows compares: every unit in upper case,
/// "/" as "\". Two paths with one key are one file on the target.
std::u16string targetKey(std::u16string path);
