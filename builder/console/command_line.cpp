/*
 * Turns the arguments into one CommandLine: what to do, its operands and, for a misuse, the
 * message to show. The first argument decides the path: an output option parses the rest by
 * recursion, another option is looked up in a table, and anything else is a list of files to
 * build. Errors are returned as values through misused(), so a caller must look at `invocation`
 * before using the operands.
 */
#include "builder/console/command_line.h"

#include <string.h>

#include <utility>

const char UsageText[] =
    "Usage: sfxbuild                        read commands from standard input\n"
    "       sfxbuild [-o DIR] FILE...       build each saved description FILE\n"
    "                                       (-o, --output-dir: the packages into DIR)\n"
    "       sfxbuild --list PACKAGE         show what a package holds\n"
    "       sfxbuild --verify PACKAGE...    check packages against their check record\n"
    "       sfxbuild --extract PACKAGE [DIR] write a package's files under DIR\n"
    "       sfxbuild --help | -h | --version\n";

namespace {

// `fewest` and `most` bound the operand count, both included; `operands` is the wording for the
// message when the count is outside them.
struct OptionRule {
  const char* name;
  Invocation invocation;
  int fewest;
  int most;  // -1: any number
  const char* operands;
};

const OptionRule optionRules[] = {
    {"--list", Invocation::List, 1, 1, "one PACKAGE"},
    {"--verify", Invocation::Verify, 1, -1, "one PACKAGE or more"},
    {"--extract", Invocation::Extract, 1, 2, "a PACKAGE and at most one DIR"},
    {"--help", Invocation::Help, 0, 0, "no operands"},
    {"-h", Invocation::Help, 0, 0, "no operands"},
    {"--version", Invocation::Version, 0, 0, "no operands"},
};

// Starts from a fresh CommandLine, so operands gathered before the error are not passed on.
CommandLine misused(std::string problem) {
  CommandLine line;
  line.invocation = Invocation::Misused;
  line.problem = std::move(problem);
  return line;
}

// A lone "-" and an empty argument count as operands.
bool isOption(const char* argument) { return argument[0] == '-' && argument[1] != '\0'; }

bool isOutputOption(const char* argument) {
  return strcmp(argument, "-o") == 0 || strcmp(argument, "--output-dir") == 0;
}

}  // namespace

CommandLine parseCommandLine(int count, const char* const* arguments) {
  CommandLine line;
  if (count <= 0) return line;
  if (isOutputOption(arguments[0])) {
    std::string option = arguments[0];
    // Refusing an empty DIR lets a non-empty `outputDir` stand for "already given" below.
    if (count < 2 || arguments[1][0] == '\0') return misused(option + " wants a DIR");
    // For "-o out a.txt" this parses just "a.txt" and gives Build; "out" is filled in afterwards.
    // "-o a -o b x" comes back with "b" already set and is refused.
    line = parseCommandLine(count - 2, arguments + 2);
    if (line.invocation == Invocation::Misused) return line;
    if (!line.outputDir.empty()) return misused(option + " given twice");
    // "-o out" with nothing after it comes back as Console and is refused here, as is "-o out
    // --list p".
    if (line.invocation != Invocation::Build) return misused(option + " DIR wants a FILE after it");
    line.outputDir = arguments[1];
    return line;
  }
  int first = 0;
  const OptionRule* rule = nullptr;
  // Leaves `rule` null, so what follows is still a build. With `first` at 1 the dash check below
  // is off, and "-- -o" names a file "-o".
  if (strcmp(arguments[0], "--") == 0) {
    first = 1;
  } else if (isOption(arguments[0])) {
    for (const OptionRule& candidate : optionRules) {
      if (strcmp(arguments[0], candidate.name) == 0) rule = &candidate;
    }
    if (!rule) return misused(std::string("unknown option ") + arguments[0]);
    first = 1;
  }
  for (int i = first; i < count; ++i) {
    // Applies only when the first argument was a file: "a.txt --list" is refused, while "--list
    // -x" takes "-x" as the package.
    if (first == 0 && isOption(arguments[i])) {
      return misused(std::string("options come first: ") + arguments[i]);
    }
    line.operands.push_back(arguments[i]);
  }
  if (!rule) {
    // Only "--" on its own gets here without operands, as `count` is at least 1.
    if (line.operands.empty()) return misused("\"--\" wants a FILE after it");
    line.invocation = Invocation::Build;
    return line;
  }
  int n = static_cast<int>(line.operands.size());
  // "--extract p d e" has three operands against a limit of 2 and is refused. A negative `most`
  // skips the upper limit.
  if (n < rule->fewest || (rule->most >= 0 && n > rule->most)) {
    return misused(std::string(rule->name) + " takes " + rule->operands);
  }
  line.invocation = rule->invocation;
  return line;
}
