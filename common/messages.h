// The fixed texts of the system's failure messages, each written once and used
// by both programs. A message is its text, one blank and the subject (see
// Reporter::setError): some texts end in a blank of their own, which shows as
// two. The odd spellings are the programs' own and stay as they are.
#pragma once

namespace msg {

// Files and folders.
constexpr char NoSuchFile[] = "No such file or directory";
constexpr char ErrorWithFile[] = "Error with file";
constexpr char SameTargetAs[] = "same target as";  // the line after a second source
constexpr char FileNotOpened[] = "File not opened ";
constexpr char FileNotCreate[] = "File not create ";
constexpr char ErrorReadingFile[] = "Error reading file";
constexpr char ErrorWriteInFile[] = "Error wtite in file:";
constexpr char ErrorMoveInFile[] = "Error move in file";
constexpr char ErrorSetTime[] = "Error with set dtate modify ";
constexpr char NotCreateDirectory[] = "Not create directory";
constexpr char ErrorInPath[] = "Error in path";
constexpr char ErrorSplitPath[] = "Error split path";
constexpr char FileNotFound[] = "File not found ";
constexpr char DirectoryEmpty[] = "Directory empty ";
constexpr char FileTooLarge[] = "File too large ";
constexpr char PathTooLong[] = "Path too long ";
constexpr char FileNameTooLong[] = "fname too length";

// Packages.
constexpr char PackageDamaged[] = "Package damaged ";
constexpr char PackageTooLarge[] = "Package too large ";
constexpr char FreeSpaceUnknown[] =
    "It is impossible to determine the amount of free disk space on ";
constexpr char NoSpaceOn[] = "There is not enough space on ";
constexpr char NoSpaceOnDisk[] = "There is not enough space on the disk";
constexpr char NoMemoryToCompress[] = "Not enough memory to compress ";
constexpr char NoMemory[] = "Not enough memory";
constexpr char RunNotPackaged[] = "Program to run is not among the package's files:";

// Running a package's program, in its folders.
constexpr char CannotStart[] = "Cannot start";
constexpr char NoPlaceFolder[] = "No folder for";

// Texts and the version resource.
constexpr char ErrorFormat[] = "Error format ";
constexpr char StringTooLong[] = "string too length";
constexpr char ValueTooLong[] = "string too length ";
constexpr char ErrorFindResource[] = "Error find resource in ";
constexpr char ErrorReadResource[] = "Error read resource";
constexpr char ErrorUpdateResource[] = "Error update resource";
constexpr char ErrorEndUpdateResource[] = "Error end update resource";

// The stub's lines for each file.
constexpr char Install[] = "install ";
constexpr char Successfully[] = "successfully.\n";

}  // namespace msg

/// The message for a status query or an open that failed with `error` (an
/// errno value on every platform): NoSuchFile for a missing file, else `otherwise`.
const char* failureMessage(int error, const char* otherwise);
