// The builder's command line, parsed in one place for both builders.
#pragma once

#include <string>
#include <vector>

enum class Invocation {
  Console,  // no arguments: commands from standard input
  Build,    // [-o DIR] [--compression WORD] [-j N] FILE...: each description built in turn
  List,     // --list PACKAGE
  Verify,   // --verify PACKAGE...
  Extract,  // --extract PACKAGE [DIR]
  Help,     // --help, -h
  Version,  // --version
  Misused,  // an unknown option or the wrong operands: `problem` says which
};

/// What the value-taking options tell every FILE of a build; empty: not given.
/// Each is one row of the options table in command_line.cpp.
struct BuildOptions {
  std::string outputDir;    // -o DIR, --output-dir DIR: where the packages go
  std::string compression;  // --compression: "none" or "lzma" for every FILE
  std::string threads;      // -j N, --threads N: blocks packed at once at most; "0": automatic
};

/// The most threads --threads takes.
constexpr int MostThreads = 4096;

struct CommandLine {
  Invocation invocation = Invocation::Console;
  std::vector<std::string> operands;
  BuildOptions options;
  std::string problem;
};

/// Parses the `count` arguments after the program's name. Options stand
/// anywhere before a "--", which ends them, so that a FILE may begin with "-";
/// the value-taking ones each once, and only with a FILE; one invocation
/// option at most, its operands wherever they stand.
CommandLine parseCommandLine(int count, const char* const* arguments);

/// The usage text that --help prints and a misused command line shows.
std::string usageText();
