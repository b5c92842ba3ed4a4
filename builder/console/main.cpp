#include <locale.h>

#include "builder/console/build_outcome.h"
#include "builder/console/charstream.h"
#include "builder/console/tokenizer_cmd.h"

int main() {
  setlocale(LC_ALL, "");
  charstream input;
  TokenizerCmd console(&input);
  console.run();
  return anyBuildFailed ? 1 : 0;
}
