// sfxbuild FILE...: each saved description read and built on its own, strictly,
// since nobody reads the output of a scripted build as it happens.
#pragma once

#include <string>
#include <vector>

/// For each FILE in turn, from an empty description: what typing open "FILE"
/// and then build does, with the FILE's folder as the current folder. A FILE
/// whose reading shows any message, or that leaves a string open, or whose
/// folder values Windows would not take, is not built. Returns the exit
/// status: 1 when any FILE was not built, else 0. A `compression` word, when
/// not empty, replaces the installer's "compression" of every FILE.
int buildFiles(const std::vector<std::string>& files, const std::string& compression);
