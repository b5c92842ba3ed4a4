// Feeds arbitrary bytes to the builder console as its typed input. "open" and
// "save" stay inside a scratch folder: the input's path separators and ".."
// are mapped away before the console sees them. Whatever description an input
// leaves must build into a package that extracts to its sources.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "builder/console/interpreter.h"
#include "builder/description/description.h"
#include "builder/package/package_builder.h"
#include "common/reporter.h"
#include "tests/fuzz/artifacts_here.h"
#include "tests/fuzz/quiet_extract.h"
#include "tests/support/builder/string_char_source.h"

namespace {

namespace fs = std::filesystem;

fs::path scratch;
fs::path started;

std::string confined(const uint8_t* data, size_t size) {
  std::string typed(reinterpret_cast<const char*>(data), size);
  for (size_t i = 0; i < typed.size(); ++i) {
    if (typed[i] == '/' || typed[i] == '\\') typed[i] = '_';
    if (typed[i] == '.' && i + 1 < typed.size() && typed[i + 1] == '.') typed[i + 1] = '_';
  }
  return typed;
}

// Saving a description and opening it again doubles it, by design; a short
// input can do that many times. Past a budget of characters read the input ends.
class BoundedInput : public testing_support::StringCharSource {
 public:
  using StringCharSource::StringCharSource;
  char get() override {
    if (++read_ > Budget) {
      exhausted = true;
      cur = end;
      return '\0';
    }
    return StringCharSource::get();
  }

 private:
  static constexpr size_t Budget = size_t{1} << 20;
  size_t read_ = 0;
};

// Every input starts from a fresh run: empty description, no message, no files.
void startFresh() {
  std::error_code ignored;
  for (const fs::directory_entry& entry : fs::directory_iterator(scratch)) {
    fs::remove_all(entry.path(), ignored);
  }
  // Sources that a "file name" can find, so that a build gets past collecting.
  for (const char* name : {"readme.txt", "demo.exe"}) {
    FILE* source = fopen((scratch / name).c_str(), "wb");
    if (!source || fputs(name, source) < 0 || fclose(source) != 0) abort();
  }
}

std::string contentsOf(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) abort();
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The description an input leaves, built once more, extracts with our stub to
// exactly its sources (the last entry of a path wins, as it is written last).
// A package that lists itself, or a name Windows cannot hold, never builds.
void requireRoundTrip(const Description& doc) {
  Reporter report;
  PackageBuilder builder(doc, report);
  if (!builder.build()) return;
  std::map<std::string, std::string> sourceOf;
  for (const FileEntry& entry : builder.entries) {
    std::string source = entry.name;
    std::string bare = source.substr(source.rfind('/') + 1);
    sourceOf[std::string(entry.folder) + bare] = source;
  }
  fs::create_directory(scratch / "extracted");
  fs::current_path(scratch / "extracted");
  int code = fuzz_support::extractQuietly(("../" + builder.outputName).c_str());
  fs::current_path(scratch);
  if (code != 0) abort();
  for (const auto& [path, source] : sourceOf) {
    if (contentsOf(scratch / "extracted" / path) != contentsOf(scratch / source)) abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  started = fs::current_path();
  scratch = fs::temp_directory_path() / ("sfxkit-console-fuzz-" + std::to_string(getpid()));
  fs::create_directories(scratch);
  atexit([] {
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
  });
  fuzz_support::keepArtifactsIn(started.string(), argc, argv);
  if (!freopen("/dev/null", "w", stdout)) abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  startFresh();
  fs::current_path(scratch);
  BoundedInput input(confined(data, size));
  Reporter report;
  Description doc(report);
  ConsoleSession session(doc, report);
  Interpreter console(&input, session);
  console.run();
  requireRoundTrip(doc);
  fs::current_path(started);
  return 0;
}
