// The builder's command line, parsed in one place for both builders.
#pragma once

#include <string>
#include <vector>

enum class Invocation {
  Console,  // no arguments: commands from standard input
  Build,    // [-o DIR] FILE...: each description built in turn
  List,     // --list PACKAGE
  Verify,   // --verify PACKAGE...
  Extract,  // --extract PACKAGE [DIR]
  Help,     // --help, -h
  Version,  // --version
  Misused,  // an unknown option or the wrong operands: `problem` says which
};

struct CommandLine {
  Invocation invocation = Invocation::Console;
  std::vector<std::string> operands;
  std::string outputDir;  // -o DIR, --output-dir DIR: where the packages go
  std::string problem;
};

/// Parses the `count` arguments after the program's name. An option stands
/// first (-o DIR before the FILEs); "--" ends the options, so that a FILE may
/// begin with "-".
CommandLine parseCommandLine(int count, const char* const* arguments);

/// The usage text that --help prints and a misused command line shows.
extern const char UsageText[];
