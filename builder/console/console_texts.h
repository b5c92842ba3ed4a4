// The console's own fixed texts: its messages, the hints of a scripted build
// and the command line's usage and problems, each written once (the system's
// texts are in common/messages.h; a value-taking option's own texts are in
// its row of the options table). Like the system's, the odd spellings are the
// program's own and stay as they are.
#pragma once

#include <stdint.h>

#include <string>

namespace console_text {

// The interpreter's messages.
constexpr char Unrecognized[] = "the command is unrecognized or invalid in the current block";
constexpr char NotValidHere[] = "the command is not valid in the current block";
constexpr char CommentTextAbsent[] = "Text comment absent";
constexpr char InstallerNameAbsent[] = "Parametrs file name absent";
constexpr char FileNameAbsent[] = "\nFor file name is missing \"value\"";
constexpr char OpenNestsTooDeep[] = "Opened files nest too deep";
// A saved description in UTF-16 (its byte-order mark says so) that is cut or broken.
constexpr char Utf16OddByte[] = "UTF-16 text ends in an odd byte:";
constexpr char Utf16HalfPair[] = "UTF-16 text holds half of a surrogate pair:";

// "test" and "build".
constexpr char StructureCorrect[] = "\nStructure current document correct\n";
constexpr char StructureNotCorrect[] = "\nStructure current document not correct\n";
constexpr char BuildStart[] = "Build start ";
constexpr char BuildComplete[] = "Build complete ";

// sfxbuild FILE: its messages, each after "FILE:LINE: ", and its end.
constexpr char StringOpenAtEnd[] = "String still open at the end of";
constexpr char FolderNotEntered[] = "Folder not entered";
constexpr char Hint[] = "hint: ";  // before a hint, after the place
constexpr char NotBuilt[] = "not built";
/// The message for a package name `name` that is absolute while -o is given.
std::string absoluteWithOutputDir(const std::string& name);
/// The message for the folder `folder` of the package's name, which is not
/// there to take it (`problem`: one of -o's, below).
std::string packageFolderRefused(const std::string& folder, const char* problem);

// Why the folder of -o is refused, after "sfxbuild: DIR: ".
constexpr char NoSuchFolder[] = "no such folder";
constexpr char NotAFolder[] = "not a folder";
constexpr char CurrentFolderUnknown[] = "the current folder is unknown";

// The hints after a message that a common slip causes.
constexpr char PackageFolderNotMade[] =
    "a build from a FILE makes no folder for its package: make the folder first";
constexpr char StringNeverClosed[] =
    "the string that starts here is never closed: is its closing \" missing?";
/// A string that started on line `line` and ran on past its end.
std::string stringRunsOn(uint32_t line);
/// A value `value` typed without its double quotes.
std::string valueInQuotes(const std::string& value);
/// A misspelt word, `meant` being the nearest word of the vocabulary.
std::string didYouMean(const char* meant);
/// A folder `folder` without its final back slash.
std::string folderWantsBackSlash(const std::string& folder);
constexpr char PackageElsewhere[] = "-o DIR writes the package into the folder DIR instead";
constexpr char VersionShape[] =
    "a version is up to four numbers from 0 to 65535 separated by dots, as \"1.2.3.4\"";
/// A version `version` of fewer than four numbers, which fill the file version
/// `filled` from the right.
std::string versionFills(const std::string& version, const std::string& filled);

// The command line: its problems, after "sfxbuild: ", and its usage.
constexpr char UnknownOption[] = "unknown option ";
/// Two options that each choose what sfxbuild does.
std::string notTogether(const char* first, const char* second);
constexpr char EndOfOptionsWantsFile[] = "\"--\" wants a FILE after it";
// The usage's first lines; each option's follow from its row of the tables.
constexpr char UsageHead[] =
    "Usage: sfxbuild                        read commands from standard input\n"
    "       sfxbuild [-o DIR] FILE...       build each saved description FILE\n";

}  // namespace console_text
