// Showing a message is the builder's alone: in a file of its own, so that the
// stub, which shows its failures on its console, links nothing of it.
#include <stdio.h>

#include "common/reporter.h"
#include "platform/program_text.h"

void Reporter::show() {
  error = false;
  if (listener) return;
  fputs(platform::utf8ToProgramText(message.c_str()).c_str(), stdout);
  fputc('\n', stdout);
  fflush(stdout);
}
