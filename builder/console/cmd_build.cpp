#include <stdio.h>

#include "builder/console/tokenizer_cmd.h"

int32_t TokenizerCmd::cmdBuild() {
  fputs("Build is not built in yet\n", stdout);
  fflush(stdout);
  return type = nextToken();
}
