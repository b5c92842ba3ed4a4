// The fixed texts of --list, --verify and --extract, each written once (the
// system's are in common/messages.h, the reasons a package is refused in the
// package reader). Each follows "PACKAGE: " on its line unless it says else.
#pragma once

#include <stdint.h>

#include <string>

namespace inspect_text {

// Why a package file is not read at all.
constexpr char NoSuchFile[] = "no such file";
constexpr char StatusUnreadable[] = "its status cannot be read";
constexpr char FolderNotPackage[] = "a folder, not a package";
constexpr char NotPlainFile[] = "not a plain file (a pipe or a device)";
constexpr char CannotBeOpened[] = "cannot be opened";

// The check as --list ends with it ("check none") and as --verify says it.
constexpr char CheckNone[] = "none";
constexpr char NoCheck[] = "no check";
/// Two entries that go to one file, `target` as shown (the whole line).
std::string sameFileWarning(uint32_t earlier, uint32_t later, const std::string& target);

// --extract's refusals; nothing is written after any of them.
/// Entry `number` (from 1) whose name or folder does not read.
std::string entryNotWritable(uint32_t number);
/// The verdict's word and its reason.
std::string judgedUnsound(const char* verdict, const std::string& reason);
/// An entry's folder, both as shown, that leads out of the target folder.
std::string folderLeadsOutside(const std::string& folder, const std::string& name);
constexpr char TargetNotAFolder[] = "not a folder; nothing written";  // after "DIR: "
// Said once, and then the names are extracted.
constexpr char NamesReadAsWindows1252[] = "no code page record; names read as Windows-1252";

}  // namespace inspect_text
