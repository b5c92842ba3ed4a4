// "build": the checks of "test", then the package.
#include <stdio.h>

#include "builder/console/build_outcome.h"
#include "builder/console/console_messages.h"
#include "builder/console/console_texts.h"
#include "builder/console/interpreter.h"
#include "builder/description/description_checks.h"
#include "builder/package/package_builder.h"
#include "common/reporter.h"

bool anyBuildFailed = false;

namespace {

// True when the package was written completely.
bool buildChecked(PackageBuilder& builder) {
  // A folder Windows refuses would fail the package once half installed.
  if (!checkValues() || !foldersFit(windowsFolderFault)) return false;
  if (!checkRequiredElements() || !checkRequiredValues()) {
    fputs(console_text::StructureNotCorrect, stdout);
    fflush(stdout);
    return false;
  }
  fputs(console_text::StructureCorrect, stdout);
  report(console_text::BuildStart);
  bool done = builder.build();
  if (reporter.error) {
    showAndCount();
    return false;
  }
  if (done) report(console_text::BuildComplete);
  return done;
}

}  // namespace

bool foldersFit(FolderJudge judge) {
  std::vector<FolderProblem> problems = folderProblems(judge);
  for (const FolderProblem& problem : problems) {
    report(problem.fault, ("\"" + problem.folder + "\"").c_str());
  }
  return problems.empty();
}

bool buildDescription() {
  PackageBuilder builder;
  bool built = buildChecked(builder);
  if (!built) anyBuildFailed = true;
  return built;
}

int32_t Interpreter::cmdBuild() {
  buildDescription();
  return type = nextToken();
}
