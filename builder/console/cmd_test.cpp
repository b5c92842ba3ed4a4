// "test" checks the description's values and structure without building.
#include "builder/console/console_checks.h"
#include "builder/console/interpreter.h"

int32_t Interpreter::cmdTest() {
  consoleChecks(session, nullptr);
  return type = nextToken();
}
