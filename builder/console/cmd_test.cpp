// "test" checks the description's values and structure without building.
#include <stdio.h>

#include "builder/console/interpreter.h"
#include "builder/description/description_checks.h"

int32_t Interpreter::cmdTest() {
  if (checkValues()) {
    bool correct = checkRequiredElements() && checkRequiredValues();
    fputs(correct ? "\nStructure current document correct\n"
                  : "\nStructure current document not correct\n",
          stdout);
    fflush(stdout);
  }
  return type = nextToken();
}
