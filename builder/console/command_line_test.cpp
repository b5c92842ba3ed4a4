/*
 * Runs parseCommandLine() over a table of argument lists and compares the invocation, problem
 * text, operands and output folder it returns with those expected. The lists leave out the
 * program's name, just as main() passes argv + 1. The checks are EXPECT ones, so a row that fails
 * does not keep the later rows from running.
 */
#include "builder/console/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
  std::vector<const char*> arguments;
  Invocation invocation;
  std::vector<std::string> operands;
  // Empty for a well-formed line. It is compared for every row, so a good line must also come back
  // without a problem text.
  const char* problem;
  // Rows without -o leave this out and so check that no output folder is made up for them.
  const char* outputDir = "";
};

TEST(CommandLine, ParsesEveryInvocation) {
  const Case cases[] = {
      {{}, Invocation::Console, {}, ""},
      {{"a.txt"}, Invocation::Build, {"a.txt"}, ""},
      {{"a.txt", "b.txt"}, Invocation::Build, {"a.txt", "b.txt"}, ""},
      {{"--", "-odd.txt"}, Invocation::Build, {"-odd.txt"}, ""},
      {{"-"}, Invocation::Build, {"-"}, ""},
      {{"--list", "p.exe"}, Invocation::List, {"p.exe"}, ""},
      {{"--verify", "p.exe", "q.exe"}, Invocation::Verify, {"p.exe", "q.exe"}, ""},
      {{"--extract", "p.exe"}, Invocation::Extract, {"p.exe"}, ""},
      {{"--extract", "p.exe", "out"}, Invocation::Extract, {"p.exe", "out"}, ""},
      {{"--help"}, Invocation::Help, {}, ""},
      {{"--version"}, Invocation::Version, {}, ""},
      {{"--lst", "p.exe"}, Invocation::Misused, {}, "unknown option --lst"},
      {{"-h"}, Invocation::Help, {}, ""},
      {{"-h", "x"}, Invocation::Misused, {}, "-h takes no operands"},
      {{"-o", "out", "a.txt", "b.txt"}, Invocation::Build, {"a.txt", "b.txt"}, "", "out"},
      {{"--output-dir", "out", "--", "-a.txt"}, Invocation::Build, {"-a.txt"}, "", "out"},
      {{"-o"}, Invocation::Misused, {}, "-o wants a DIR"},
      {{"-o", ""}, Invocation::Misused, {}, "-o wants a DIR"},
      {{"-o", "out"}, Invocation::Misused, {}, "-o DIR wants a FILE after it"},
      {{"-o", "out", "--list", "p"}, Invocation::Misused, {}, "-o DIR wants a FILE after it"},
      {{"-o", "a", "-o", "b", "f"}, Invocation::Misused, {}, "-o given twice"},
      {{"-o", "out", "a.txt", "-x"}, Invocation::Misused, {}, "options come first: -x"},
      {{"a.txt", "-o", "out"}, Invocation::Misused, {}, "options come first: -o"},
      {{"--list"}, Invocation::Misused, {}, "--list takes one PACKAGE"},
      {{"--list", "p", "q"}, Invocation::Misused, {}, "--list takes one PACKAGE"},
      {{"--verify"}, Invocation::Misused, {}, "--verify takes one PACKAGE or more"},
      {{"--extract"}, Invocation::Misused, {}, "--extract takes a PACKAGE and at most one DIR"},
      {{"--extract", "p", "d", "e"},
       Invocation::Misused,
       {},
       "--extract takes a PACKAGE and at most one DIR"},
      {{"--help", "x"}, Invocation::Misused, {}, "--help takes no operands"},
      {{"--version", "x"}, Invocation::Misused, {}, "--version takes no operands"},
      {{"a.txt", "--list"}, Invocation::Misused, {}, "options come first: --list"},
      {{"--"}, Invocation::Misused, {}, "\"--\" wants a FILE after it"},
  };
  for (const Case& c : cases) {
    // The first row has no arguments: the count is 0 and data() may be null, so the parser must
    // not read the array then.
    CommandLine line = parseCommandLine(static_cast<int>(c.arguments.size()), c.arguments.data());
    // Several rows start with the same option, such as "-o", so this name alone may not tell which
    // row failed; the compared values do.
    std::string shown = c.arguments.empty() ? "(none)" : c.arguments[0];
    EXPECT_EQ(line.invocation, c.invocation) << shown;
    EXPECT_EQ(line.problem, c.problem) << shown;
    // For a misused line only the invocation and the problem are fixed. What the parser leaves in
    // the other two members is not tested, and the {} in those rows is a filler.
    if (c.invocation != Invocation::Misused) {
      EXPECT_EQ(line.operands, c.operands) << shown;
      EXPECT_EQ(line.outputDir, c.outputDir) << shown;
    }
  }
}

}  // namespace
