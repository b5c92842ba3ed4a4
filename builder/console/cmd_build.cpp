// "build": the checks of "test", with the folders as Windows takes them, then
// the package.
#include "builder/console/console_checks.h"
#include "builder/console/console_texts.h"
#include "builder/console/interpreter.h"
#include "builder/package/package_builder.h"

namespace {

// True when the package was written completely.
bool buildChecked(ConsoleSession& session) {
  // A folder Windows refuses would fail the package once half installed.
  if (!consoleChecks(session, windowsFolderFault)) return false;
  session.say(console_text::BuildStart);
  PackageBuilder builder(session.description, session.report);
  if (!builder.build()) return false;
  session.say(console_text::BuildComplete);
  return true;
}

}  // namespace

bool buildDescription(ConsoleSession& session) {
  bool built = buildChecked(session);
  if (!built) session.anyBuildFailed = true;
  return built;
}

int32_t Interpreter::cmdBuild() {
  buildDescription(session);
  return type = nextToken();
}
