#include "builder/console/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
  std::vector<const char*> arguments;
  Invocation invocation;
  std::vector<std::string> operands;
  const char* problem;
  const char* outputDir = "";
  const char* compression = "";
  const char* threads = "";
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
      {{"-o", "out", "a.txt", "-x"}, Invocation::Misused, {}, "unknown option -x"},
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
      {{"--"}, Invocation::Misused, {}, "\"--\" wants a FILE after it"},
      {{"--compression", "lzma", "a.txt"}, Invocation::Build, {"a.txt"}, "", "", "lzma"},
      {{"--compression", "none", "--", "-a.txt"}, Invocation::Build, {"-a.txt"}, "", "", "none"},
      {{"--compression", "lzma", "-o", "out", "a"}, Invocation::Build, {"a"}, "", "out", "lzma"},
      {{"-o", "out", "--compression", "lzma", "a"}, Invocation::Build, {"a"}, "", "out", "lzma"},
      {{"--compression", "lzma", "-o"}, Invocation::Misused, {}, "-o wants a DIR"},
      {{"--compression"}, Invocation::Misused, {}, "--compression takes none or lzma"},
      {{"--compression", "zip", "a"}, Invocation::Misused, {}, "--compression takes none or lzma"},
      {{"--compression", "lzma"}, Invocation::Misused, {}, "--compression wants a FILE after it"},
      {{"--compression", "lzma", "--list", "p"},
       Invocation::Misused,
       {},
       "--compression wants a FILE after it"},
      {{"--compression", "lzma", "--compression", "none", "a"},
       Invocation::Misused,
       {},
       "--compression comes once"},
      // Two options at once: a value's fault first, then what follows them,
      // then the options from the last back.
      {{"-o", "out", "--compression", "zip", "a"},
       Invocation::Misused,
       {},
       "--compression takes none or lzma"},
      {{"--compression", "", "a"}, Invocation::Misused, {}, "--compression takes none or lzma"},
      {{"--compression", "lzma", "-o", "out", "--bad"},
       Invocation::Misused,
       {},
       "unknown option --bad"},
      {{"--compression", "lzma", "-o", "out", "a", "-x"},
       Invocation::Misused,
       {},
       "unknown option -x"},
      {{"-o", "out", "--compression", "lzma"},
       Invocation::Misused,
       {},
       "--compression wants a FILE after it"},
      {{"--compression", "lzma", "-o", "out", "--"},
       Invocation::Misused,
       {},
       "\"--\" wants a FILE after it"},
      {{"-o", "a", "--compression", "lzma", "--output-dir", "b", "f"},
       Invocation::Misused,
       {},
       "-o given twice"},
      {{"--output-dir", "a", "-o", "b", "f"}, Invocation::Misused, {}, "--output-dir given twice"},
      {{"--compression", "none", "-o", "out", "--compression", "lzma", "f"},
       Invocation::Misused,
       {},
       "--compression comes once"},
      {{"-o", "--list", "a"}, Invocation::Build, {"a"}, "", "--list"},
      {{"-j", "4", "a"}, Invocation::Build, {"a"}, "", "", "", "4"},
      {{"--threads", "0", "a"}, Invocation::Build, {"a"}, "", "", "", "0"},
      {{"a", "--threads", "4096"}, Invocation::Build, {"a"}, "", "", "", "4096"},
      {{"-j", "4097", "a"}, Invocation::Misused, {}, "-j takes a number from 0 to 4096"},
      {{"--threads", "-1", "a"},
       Invocation::Misused,
       {},
       "--threads takes a number from 0 to 4096"},
      {{"-j", "2x", "a"}, Invocation::Misused, {}, "-j takes a number from 0 to 4096"},
      {{"-j", "", "a"}, Invocation::Misused, {}, "-j takes a number from 0 to 4096"},
      {{"a", "-j"}, Invocation::Misused, {}, "-j takes a number from 0 to 4096"},
      {{"-j", "2", "--threads", "3", "a"}, Invocation::Misused, {}, "-j given twice"},
      {{"-j", "2"}, Invocation::Misused, {}, "-j N wants a FILE after it"},
      {{"--list", "p", "-j", "2"}, Invocation::Misused, {}, "-j N wants a FILE after it"},
  };
  for (const Case& c : cases) {
    CommandLine line = parseCommandLine(static_cast<int>(c.arguments.size()), c.arguments.data());
    std::string shown = c.arguments.empty() ? "(none)" : c.arguments[0];
    EXPECT_EQ(line.invocation, c.invocation) << shown;
    EXPECT_EQ(line.problem, c.problem) << shown;
    if (c.invocation != Invocation::Misused) {
      EXPECT_EQ(line.operands, c.operands) << shown;
      EXPECT_EQ(line.options.outputDir, c.outputDir) << shown;
      EXPECT_EQ(line.options.threads, c.threads) << shown;
    }
    EXPECT_EQ(line.options.compression, c.compression) << shown;
  }
}

// Options stand anywhere before "--", GNU-style: every order of one
// command line parses alike, and after "--" all is operands.
TEST(CommandLine, OptionsAnywhereBeforeTheEnd) {
  struct Order {
    std::vector<const char*> arguments;
    Invocation invocation;
    std::vector<std::string> operands;
    const char* problem;
    bool options = false;  // --compression lzma, -o out and -j 2 among them
  };
  const Order orders[] = {
      {{"--compression", "lzma", "-o", "out", "-j", "2", "a", "b"},
       Invocation::Build,
       {"a", "b"},
       "",
       true},
      {{"a", "b", "--compression", "lzma", "-o", "out", "-j", "2"},
       Invocation::Build,
       {"a", "b"},
       "",
       true},
      {{"a", "--compression", "lzma", "b", "-j", "2", "-o", "out"},
       Invocation::Build,
       {"a", "b"},
       "",
       true},
      {{"-j", "2", "a", "-o", "out", "--compression", "lzma", "--", "b"},
       Invocation::Build,
       {"a", "b"},
       "",
       true},
      {{"--compression", "lzma", "-o", "out", "-j", "2", "--", "a", "-o", "x"},
       Invocation::Build,
       {"a", "-o", "x"},
       "",
       true},
      {{"p.exe", "--list"}, Invocation::List, {"p.exe"}, ""},
      {{"p.exe", "--extract", "dir"}, Invocation::Extract, {"p.exe", "dir"}, ""},
      {{"p.exe", "--verify", "q.exe"}, Invocation::Verify, {"p.exe", "q.exe"}, ""},
      {{"--list", "--", "-p.exe"}, Invocation::List, {"-p.exe"}, ""},
      {{"--verify", "p.exe", "--list"},
       Invocation::Misused,
       {},
       "--list does not go with --verify"},
      {{"a.txt", "--list", "b.txt"}, Invocation::Misused, {}, "--list takes one PACKAGE"},
      {{"a.txt", "--", "--list"}, Invocation::Build, {"a.txt", "--list"}, ""},
      {{"a.txt", "--compression"}, Invocation::Misused, {}, "--compression takes none or lzma"},
      {{"a.txt", "--", "--compression", "lzma"},
       Invocation::Build,
       {"a.txt", "--compression", "lzma"},
       ""},
  };
  for (const Order& o : orders) {
    CommandLine line = parseCommandLine(static_cast<int>(o.arguments.size()), o.arguments.data());
    std::string shown;
    for (const char* a : o.arguments) shown += std::string(a) + " ";
    EXPECT_EQ(line.invocation, o.invocation) << shown;
    EXPECT_EQ(line.problem, o.problem) << shown;
    EXPECT_EQ(line.operands, o.operands) << shown;
    EXPECT_EQ(line.options.compression, o.options ? "lzma" : "") << shown;
    EXPECT_EQ(line.options.outputDir, o.options ? "out" : "") << shown;
    EXPECT_EQ(line.options.threads, o.options ? "2" : "") << shown;
  }
}

// --help prints it and every misuse shows it: its bytes are the program's.
TEST(CommandLine, UsageText) {
  EXPECT_EQ(usageText(),
            "Usage: sfxbuild                        read commands from standard input\n"
            "       sfxbuild [-o DIR] FILE...       build each saved description FILE\n"
            "                                       (-o, --output-dir: the packages into DIR)\n"
            "       sfxbuild --compression none|lzma [-o DIR] FILE...\n"
            "                                       the same, compressed as told\n"
            "                                       (-j, --threads N: N threads, 0 automatic)\n"
            "       sfxbuild --list PACKAGE         show what a package holds\n"
            "       sfxbuild --verify PACKAGE...    check packages against their check record\n"
            "       sfxbuild --extract PACKAGE [DIR] write a package's files under DIR\n"
            "       sfxbuild --help | -h | --version\n");
}

}  // namespace
