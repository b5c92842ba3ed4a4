// "view" prints the text form of the description.
#include <stdio.h>

#include <string>
#include <vector>

#include "builder/console/interpreter.h"
#include "builder/description/text_form.h"
#include "platform/program_text.h"

int32_t Interpreter::cmdView() {
  std::vector<std::string> pieces;
  writeText(session.description, pieces);
  fputc('\n', stdout);
  for (const std::string& piece : pieces) {
    std::string shown = platform::utf8ToProgramText(piece);
    fwrite(shown.data(), 1, shown.size(), stdout);
  }
  fputc('\n', stdout);
  fflush(stdout);
  return type = nextToken();
}
