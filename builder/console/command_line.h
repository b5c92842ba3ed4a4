// The builder's command line, parsed in one place for both builders.
#pragma once

#include <string>
#include <vector>

enum class Invocation {
  Console,  // no arguments: commands from standard input
  Build,    // FILE...: each description built in turn
  List,     // --list PACKAGE
  Verify,   // --verify PACKAGE...
  Extract,  // --extract PACKAGE [DIR]
  Help,     // --help
  Version,  // --version
  Misused,  // an unknown option or the wrong operands: `problem` says which
};

struct CommandLine {
  Invocation invocation = Invocation::Console;
  std::vector<std::string> operands;
  std::string problem;
  std::string compression;  // --compression: "none" or "lzma" for every FILE
};

/// Parses the `count` arguments after the program's name. An option stands
/// first; "--" ends the options, so that a FILE may begin with "-". Only
/// "--compression VALUE" goes before FILE..., whose descriptions it overrides.
CommandLine parseCommandLine(int count, const char* const* arguments);

/// The usage text that --help prints and a misused command line shows.
extern const char UsageText[];
