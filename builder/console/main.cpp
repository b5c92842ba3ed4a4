#include <locale.h>

#include "builder/console/charstream.h"
#include "builder/console/tokenizer_cmd.h"

int main() {
  setlocale(LC_ALL, "");
  charstream input;
  TokenizerCmd console(&input);
  console.run();
  return 0;
}
