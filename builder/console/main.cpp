#include <locale.h>
#include <stdio.h>

#include <new>

#include "builder/console/char_source.h"
#include "builder/console/command_line.h"
#include "builder/console/interpreter.h"
#include "builder/console/progress_line.h"
#include "builder/console/script_build.h"
#include "builder/inspect/inspect_commands.h"
#include "common/text.h"
#include "sfx_version.h"

namespace {

// The typed console: one description and one reporter for the whole run.
int runConsole() {
  Reporter report;
  Description doc(report);
  ConsoleSession session(doc, report);
  CharSource input;
  Interpreter console(&input, session);
  console.run();
  return session.anyBuildFailed ? 1 : 0;
}

int misused(const CommandLine& line) {
  fprintf(stderr, "sfxbuild: %s\n%s", line.problem.c_str(), usageText().c_str());
  return 2;
}

int run(const CommandLine& line) {
  const std::vector<std::string>& operands = line.operands;
  switch (line.invocation) {
    case Invocation::Console:
      return runConsole();
    case Invocation::Build:
      return buildFiles(operands, line.options);
    case Invocation::List:
      return listPackage(operands[0].c_str());
    case Invocation::Verify:
      return verifyPackages(operands);
    case Invocation::Extract: {
      ProgressLine progress(stderr);
      return extractPackage(operands[0].c_str(), operands.size() > 1 ? operands[1].c_str() : ".",
                            progressWanted() ? &progress : nullptr);
    }
    case Invocation::Help:
      fputs(usageText().c_str(), stdout);
      return 0;
    case Invocation::Version:
      printf("sfxbuild %s\n", SfxVersion);
      return 0;
    case Invocation::Misused:
      break;
  }
  return misused(line);
}

}  // namespace

// A build guards its own allocations; this catches what the library's
// containers throw anywhere else, so that even then the run ends as the
// builder's buffers end it, with its message and status 1.
int main(int argc, char** argv) {
  setlocale(LC_ALL, "");
  try {
    return run(parseCommandLine(argc - 1, argv + 1));
  } catch (const std::bad_alloc&) {
    outOfMemory();
  }
}
