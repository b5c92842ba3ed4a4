// Stands in for libFuzzer's main outside the fuzz build: runs the target once
// over each file named, and over each file of each folder named, in name order.
// Options ("-...") are the fuzzer's and are passed over. A fault aborts the run.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> inputsOf(int argc, char** argv) {
  std::vector<fs::path> inputs;
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-') continue;
    fs::path named = fs::absolute(argv[i]);
    if (!fs::is_directory(named)) {
      inputs.push_back(named);
      continue;
    }
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(named))
      if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    inputs.insert(inputs.end(), files.begin(), files.end());
  }
  return inputs;
}

// The bytes sit in a block of their own exact size, so that a read past them
// is a read past the allocation.
bool runOne(const fs::path& input) {
  std::ifstream file(input, std::ios::binary);
  if (!file) return false;
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::unique_ptr<uint8_t[]> data(new uint8_t[bytes.size()]);
  std::copy(bytes.begin(), bytes.end(), data.get());
  LLVMFuzzerTestOneInput(data.get(), bytes.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // The inputs are found before the target's set-up may change the working folder.
  std::vector<fs::path> inputs = inputsOf(argc, argv);
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  for (const fs::path& input : inputs) {
    fprintf(stderr, "replay: %s\n", input.string().c_str());
    if (!runOne(input)) {
      fprintf(stderr, "replay: cannot read %s\n", input.string().c_str());
      return 1;
    }
  }
  fprintf(stderr, "replay: %zu inputs ran\n", inputs.size());
  return inputs.empty() ? 1 : 0;
}
