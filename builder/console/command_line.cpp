#include "builder/console/command_line.h"

#include <stdlib.h>
#include <string.h>

#include <utility>

#include "builder/console/console_texts.h"
#include "builder/description/element_schema.h"

namespace {

bool anyButEmpty(const char* value) { return value[0] != '\0'; }

bool compressionWord(const char* value) {
  for (const char* const* word = CompressionWords; *word; ++word) {
    if (strcmp(*word, value) == 0) return true;
  }
  return false;
}

// 0 to MostThreads, in decimal digits.
bool threadCount(const char* value) {
  size_t n = strlen(value);
  return n > 0 && n <= 4 && strspn(value, "0123456789") == n && atoi(value) <= MostThreads;
}

// An option that takes one value and tells the build of every FILE. Its
// problems are its spelling as given followed by the texts of its row: its
// value missing or not allowed, the option given twice, no FILE with it.
struct ValueOption {
  const char* shortName;             // "-o", or null
  const char* longName;              // "--output-dir"
  bool (*takes)(const char* value);  // whether it takes the value
  std::string BuildOptions::*field;  // where its value goes
  const char* badValue;
  const char* givenTwice;
  const char* wantsFile;
  const char* usage;  // its lines of the usage text
};

const ValueOption valueOptions[] = {
    {"-o", "--output-dir", anyButEmpty, &BuildOptions::outputDir, " wants a DIR", " given twice",
     " DIR wants a FILE after it",
     "                                       (-o, --output-dir: the packages into DIR)\n"},
    {nullptr, "--compression", compressionWord, &BuildOptions::compression, " takes none or lzma",
     " comes once", " wants a FILE after it",
     "       sfxbuild --compression none|lzma [-o DIR] FILE...\n"
     "                                       the same, compressed as told\n"},
    {"-j", "--threads", threadCount, &BuildOptions::threads, " takes a number from 0 to 4096",
     " given twice", " N wants a FILE after it",
     "                                       (-j, --threads N: N threads, 0 automatic)\n"},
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

// Starts from a fresh CommandLine, so operands gathered before the error are not passed on.
CommandLine misused(std::string problem) {
  CommandLine line;
  line.invocation = Invocation::Misused;
  line.problem = std::move(problem);
  return line;
}

// A lone "-" and an empty argument count as operands.
bool isOption(const char* argument) { return argument[0] == '-' && argument[1] != '\0'; }

bool same(const char* name, const char* argument) { return name && strcmp(name, argument) == 0; }

const ValueOption* valueOptionNamed(const char* argument) {
  for (const ValueOption& option : valueOptions) {
    if (same(option.shortName, argument) || same(option.longName, argument)) return &option;
  }
  return nullptr;
}

const InvocationOption* invocationNamed(const char* argument) {
  for (const InvocationOption& option : invocationOptions) {
    if (strcmp(argument, option.name) == 0) return &option;
  }
  return nullptr;
}

struct GivenOption {
  const ValueOption* option;
  const char* spelling;
  const char* value;
};

// The operands an invocation option takes, or the FILEs of a build.
CommandLine withOperands(const InvocationOption* chosen, std::vector<std::string> operands,
                         bool ended) {
  CommandLine line;
  line.operands = std::move(operands);
  int n = static_cast<int>(line.operands.size());
  if (!chosen) {
    if (n == 0 && ended) return misused(console_text::EndOfOptionsWantsFile);
    line.invocation = n == 0 ? Invocation::Console : Invocation::Build;
  } else if (n < chosen->fewest || (chosen->most >= 0 && n > chosen->most)) {
    return misused(std::string(chosen->name) + chosen->wrongOperands);
  } else {
    line.invocation = chosen->invocation;
  }
  return line;
}

}  // namespace

CommandLine parseCommandLine(int count, const char* const* arguments) {
  std::vector<GivenOption> given;
  std::vector<std::string> operands;
  const InvocationOption* chosen = nullptr;
  bool ended = false;
  for (int at = 0; at < count; ++at) {
    const char* argument = arguments[at];
    if (ended || !isOption(argument)) {
      operands.push_back(argument);
    } else if (strcmp(argument, "--") == 0) {
      ended = true;
    } else if (const ValueOption* option = valueOptionNamed(argument)) {
      const char* value = at + 1 < count ? arguments[at + 1] : nullptr;
      if (!value || !option->takes(value)) return misused(argument + std::string(option->badValue));
      given.push_back({option, argument, value});
      ++at;
    } else if (const InvocationOption* invocation = invocationNamed(argument)) {
      if (chosen) return misused(console_text::notTogether(chosen->name, argument));
      chosen = invocation;
    } else {
      return misused(console_text::UnknownOption + std::string(argument));
    }
  }
  CommandLine line = withOperands(chosen, std::move(operands), ended);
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
