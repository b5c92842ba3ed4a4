#include "builder/console/command_line.h"

#include <string.h>

#include <utility>

#include "builder/console/console_texts.h"
#include "builder/description/element_schema.h"

namespace {

// An option that takes one value and tells the build of every FILE. Its
// problems are its spelling as given followed by the texts of its row: its
// value missing or not allowed, the option given twice, no FILE after it.
struct ValueOption {
  const char* shortName;             // "-o", or null
  const char* longName;              // "--output-dir"
  const char* const* allowed;        // the values it takes, ending in null; null: any but empty
  std::string BuildOptions::*field;  // where its value goes
  const char* badValue;
  const char* givenTwice;
  const char* wantsFile;
  const char* usage;  // its lines of the usage text
};

const ValueOption valueOptions[] = {
    {"-o", "--output-dir", nullptr, &BuildOptions::outputDir, " wants a DIR", " given twice",
     " DIR wants a FILE after it",
     "                                       (-o, --output-dir: the packages into DIR)\n"},
    {nullptr, "--compression", CompressionWords, &BuildOptions::compression, " takes none or lzma",
     " comes once", " wants a FILE after it",
     "       sfxbuild --compression none|lzma [-o DIR] FILE...\n"
     "                                       the same, compressed as told\n"},
};

// An option that chooses what sfxbuild does, with the operands it takes.
struct InvocationOption {
  const char* name;
  Invocation invocation;
  int fewest;
  int most;                   // -1: any number
  const char* wrongOperands;  // after its name, when the operands do not fit
  const char* usage;          // its lines of the usage text, or null (shown with another)
};

const InvocationOption invocationOptions[] = {
    {"--list", Invocation::List, 1, 1, " takes one PACKAGE",
     "       sfxbuild --list PACKAGE         show what a package holds\n"},
    {"--verify", Invocation::Verify, 1, -1, " takes one PACKAGE or more",
     "       sfxbuild --verify PACKAGE...    check packages against their check record\n"},
    {"--extract", Invocation::Extract, 1, 2, " takes a PACKAGE and at most one DIR",
     "       sfxbuild --extract PACKAGE [DIR] write a package's files under DIR\n"},
    {"--help", Invocation::Help, 0, 0, " takes no operands",
     "       sfxbuild --help | -h | --version\n"},
    {"-h", Invocation::Help, 0, 0, " takes no operands", nullptr},
    {"--version", Invocation::Version, 0, 0, " takes no operands", nullptr},
};

CommandLine misused(std::string problem) {
  CommandLine line;
  line.invocation = Invocation::Misused;
  line.problem = std::move(problem);
  return line;
}

bool isOption(const char* argument) { return argument[0] == '-' && argument[1] != '\0'; }

bool same(const char* name, const char* argument) { return name && strcmp(name, argument) == 0; }

const ValueOption* valueOptionNamed(const char* argument) {
  for (const ValueOption& option : valueOptions) {
    if (same(option.shortName, argument) || same(option.longName, argument)) return &option;
  }
  return nullptr;
}

bool allows(const ValueOption& option, const char* value) {
  if (!option.allowed) return value[0] != '\0';
  for (const char* const* word = option.allowed; *word; ++word) {
    if (strcmp(*word, value) == 0) return true;
  }
  return false;
}

// What follows the value-taking options: an invocation option and its
// operands, or the FILEs of a build.
CommandLine parseInvocation(int count, const char* const* arguments) {
  CommandLine line;
  if (count <= 0) return line;
  int first = 0;
  const InvocationOption* chosen = nullptr;
  if (strcmp(arguments[0], "--") == 0) {
    first = 1;
  } else if (isOption(arguments[0])) {
    for (const InvocationOption& option : invocationOptions) {
      if (strcmp(arguments[0], option.name) == 0) chosen = &option;
    }
    if (!chosen) return misused(console_text::UnknownOption + std::string(arguments[0]));
    first = 1;
  }
  for (int i = first; i < count; ++i) {
    if (first == 0 && isOption(arguments[i])) {
      return misused(console_text::OptionsComeFirst + std::string(arguments[i]));
    }
    line.operands.push_back(arguments[i]);
  }
  if (!chosen) {
    if (line.operands.empty()) return misused(console_text::EndOfOptionsWantsFile);
    line.invocation = Invocation::Build;
    return line;
  }
  int n = static_cast<int>(line.operands.size());
  if (n < chosen->fewest || (chosen->most >= 0 && n > chosen->most)) {
    return misused(std::string(chosen->name) + chosen->wrongOperands);
  }
  line.invocation = chosen->invocation;
  return line;
}

struct GivenOption {
  const ValueOption* option;
  const char* spelling;
  const char* value;
};

}  // namespace

CommandLine parseCommandLine(int count, const char* const* arguments) {
  std::vector<GivenOption> given;
  int at = 0;
  while (at < count) {
    const ValueOption* option = valueOptionNamed(arguments[at]);
    if (!option) break;
    const char* value = at + 1 < count ? arguments[at + 1] : nullptr;
    if (!value || !allows(*option, value)) {
      return misused(arguments[at] + std::string(option->badValue));
    }
    given.push_back({option, arguments[at], value});
    at += 2;
  }
  CommandLine line = parseInvocation(count - at, arguments + at);
  if (line.invocation == Invocation::Misused) return line;
  // Judged from the last option back: of two the earlier is named, and
  // without a FILE the last.
  for (size_t i = given.size(); i-- > 0;) {
    const GivenOption& one = given[i];
    std::string& field = line.options.*(one.option->field);
    if (!field.empty()) return misused(one.spelling + std::string(one.option->givenTwice));
    if (line.invocation != Invocation::Build) {
      return misused(one.spelling + std::string(one.option->wantsFile));
    }
    field = one.value;
  }
  return line;
}

std::string usageText() {
  std::string usage = console_text::UsageHead;
  for (const ValueOption& option : valueOptions) usage += option.usage;
  for (const InvocationOption& option : invocationOptions) {
    if (option.usage) usage += option.usage;
  }
  return usage;
}
