// Feeds arbitrary bytes to the builder console as its typed input. "open" and
// "save" stay inside a scratch folder: the input's path separators and ".."
// are mapped away before the console sees them.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "builder/console/tokenizer_cmd.h"
#include "builder/description/doc_installer.h"
#include "common/msg_inf_err.h"
#include "tests/support/string_charstream.h"

namespace {

namespace fs = std::filesystem;

std::string confined(const uint8_t* data, size_t size) {
  std::string typed(reinterpret_cast<const char*>(data), size);
  for (size_t i = 0; i < typed.size(); ++i) {
    if (typed[i] == '/' || typed[i] == '\\') typed[i] = '_';
    if (typed[i] == '.' && i + 1 < typed.size() && typed[i + 1] == '.') typed[i + 1] = '_';
  }
  return typed;
}

// Every input starts from a fresh run: empty description, no message, no files.
void startFresh() {
  docInstaller = DocInstaller();
  Tokenizer::rememberedElement = Token::Comment;
  reporter.error = false;
  reporter.message.clear();
  std::error_code ignored;
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::current_path())) {
    fs::remove_all(entry.path(), ignored);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fs::path scratch =
      fs::temp_directory_path() / ("sfxkit-console-fuzz-" + std::to_string(getpid()));
  fs::create_directories(scratch);
  fs::current_path(scratch);
  if (!freopen("/dev/null", "w", stdout)) abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  startFresh();
  testing_support::StringCharstream input(confined(data, size));
  TokenizerCmd console(&input);
  console.run();
  return 0;
}
