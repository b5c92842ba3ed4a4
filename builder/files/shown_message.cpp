/*
 * Lowers the flag before looking for a listener, so it falls on both paths.
 */
#include "builder/files/shown_message.h"

#include <stdio.h>

#include "platform/program_text.h"

void showMessage(Reporter& report) {
  report.error = false;
  if (report.listener) return;
  fputs(platform::utf8ToProgramText(report.message.c_str()).c_str(), stdout);
  fputc('\n', stdout);
  fflush(stdout);
}
