// `sfxbuild FILE` over arbitrary bytes: the input is the description file,
// built strictly in a scratch folder beside two sources it may name. Whatever
// the build says it wrote, --verify's reader must call ok.
#include <ctype.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "tests/fuzz/artifacts_here.h"
#include "tests/fuzz/package_ok.h"
#include "tests/fuzz/scratch_run.h"
#include "tests/fuzz/scripted_build.h"

namespace {

// Every path stays in the run's folder: with no ".." and no "/" but those that
// close a tag ("</"), no path begins at the root or climbs. "\" stays: on
// POSIX it separates nothing, and folder values need it. "save" is broken,
// since saving and opening the result again doubles the description up to 64 times.
std::string confined(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '/' && (i == 0 || text[i - 1] != '<')) text[i] = '_';
    if (text[i] == '.' && i + 1 < text.size() && text[i + 1] == '.') text[i + 1] = '_';
    if (i >= 3 && tolower(static_cast<unsigned char>(text[i - 3])) == 's' &&
        tolower(static_cast<unsigned char>(text[i - 2])) == 'a' &&
        tolower(static_cast<unsigned char>(text[i - 1])) == 'v' &&
        tolower(static_cast<unsigned char>(text[i])) == 'e') {
      text[i] = '_';
    }
  }
  return text;
}

void writeFile(const char* path, const std::string& bytes) {
  FILE* file = fopen(path, "wb");
  if (!file || fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || fclose(file) != 0) {
    abort();
  }
}

char base[] = "script_fuzz_XXXXXX";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  return fuzz_support::startKeepingArtifacts(base, argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::enterEmptyRun(base);
  writeFile("readme.txt", "readme");
  writeFile("demo.exe", "MZ");
  writeFile("description.txt", confined(data, size));
  std::string package = fuzz_support::builtPackage("description.txt");
  if (!package.empty()) fuzz_support::requirePackageOk(package);
  fuzz_support::leaveRun(base);
  return 0;
}
