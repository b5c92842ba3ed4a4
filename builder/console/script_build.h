// sfxbuild FILE...: each saved description read and built on its own, strictly,
// since nobody reads the output of a scripted build as it happens.
#pragma once

#include <string>
#include <vector>

#include "builder/console/command_line.h"

/// For each FILE in turn, from an empty description: what typing open "FILE"
/// and then build does, with the FILE's folder as the current folder. A FILE
/// whose reading shows any message, or that leaves a string open, or whose
/// folder values Windows would not take, is not built. Every message goes to
/// standard error after "FILE:LINE: " (the line at fault; "FILE: " alone
/// where none is), with a hint line after a common slip. Each FILE ends with
/// "PACKAGE: N files, SIZE bytes" on standard output or "FILE: not built" on
/// standard error. With `options.outputDir`, relative package names are taken
/// from there, absolute ones refused. A `compression` word, when not empty,
/// replaces the installer's "compression" of every FILE; `threads`, when not
/// empty or "0", bounds the blocks packed at once. With `packages`,
/// the path of each package built, as its line names it (in UTF-8), is
/// appended there. Returns the exit status: 1 when any FILE was not built,
/// else 0.
int buildFiles(const std::vector<std::string>& files, const BuildOptions& options = BuildOptions(),
               std::vector<std::string>* packages = nullptr);
