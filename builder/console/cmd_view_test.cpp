// "view" prints the text form of the description; "test" checks it.
#include <stdio.h>

#include <string>
#include <vector>

#include "builder/console/tokenizer_cmd.h"
#include "builder/description/description_checks.h"
#include "builder/description/text_form.h"

int32_t TokenizerCmd::cmdView() {
  std::vector<std::string> pieces;
  writeText(pieces);
  fputc('\n', stdout);
  // The pieces go out as the bytes writeText() gave, with their size passed along, so a NUL inside
  // one would not cut it short.
  for (const std::string& piece : pieces) fwrite(piece.data(), 1, piece.size(), stdout);
  fputc('\n', stdout);
  fflush(stdout);
  return type = nextToken();
}

int32_t TokenizerCmd::cmdTest() {
  if (checkValues()) {
    // The second check runs only if the first passes, and neither runs after an invalid value.
    bool correct = checkRequiredElements() && checkRequiredValues();
    fputs(correct ? "\nStructure current document correct\n"
                  : "\nStructure current document not correct\n",
          stdout);
    fflush(stdout);
  }
  // The token after the command becomes the current one and is returned.
  return type = nextToken();
}
