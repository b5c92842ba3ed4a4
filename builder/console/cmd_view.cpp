// "view" prints the text form of the description.
#include <stdio.h>

#include <string>
#include <vector>

#include "builder/console/tokenizer_cmd.h"
#include "builder/description/text_form.h"

int32_t TokenizerCmd::cmdView() {
  std::vector<std::string> pieces;
  writeText(pieces);
  fputc('\n', stdout);
  for (const std::string& piece : pieces) fwrite(piece.data(), 1, piece.size(), stdout);
  fputc('\n', stdout);
  fflush(stdout);
  return type = nextToken();
}
