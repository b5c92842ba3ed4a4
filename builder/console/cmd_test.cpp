// "test" checks the description's values and structure without building.
#include <stdio.h>

#include "builder/console/console_texts.h"
#include "builder/console/interpreter.h"
#include "builder/description/description_checks.h"

int32_t Interpreter::cmdTest() {
  if (checkValues()) {
    bool correct = checkRequiredElements() && checkRequiredValues();
    fputs(correct ? console_text::StructureCorrect : console_text::StructureNotCorrect, stdout);
    fflush(stdout);
  }
  return type = nextToken();
}
