#include <stdlib.h>

#include "stub/runtime.h"

extern "C" void stubEntry() {
  runConstructors();
  runDestructors();
  exit(0);
}
