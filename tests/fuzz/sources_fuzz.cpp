// The builder over sources made from the input: names from its bytes (4-byte
// UTF-8 among them), sizes from it too, with sparse files standing in for
// sources of 8 MiB and more, so that the kernel copy runs at no cost; folders
// that may be missing, for the sources and the package. The description names
// them all and is built strictly. What the builder refuses is fine; what it
// builds, the reader calls ok, with each entry's size, folder and name those
// of its source.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "builder/inspect/package_file.h"
#include "builder/inspect/package_reader.h"
#include "tests/fuzz/artifacts_here.h"
#include "tests/fuzz/package_ok.h"
#include "tests/fuzz/scratch_run.h"
#include "tests/fuzz/scripted_build.h"

namespace {

// The input, a byte or a piece at a time; zeros once it is used up.
class InputBytes {
 public:
  InputBytes(const uint8_t* data, size_t size) : at_(data), end_(data + size) {}
  bool empty() const { return at_ == end_; }
  uint8_t byte() { return at_ < end_ ? *at_++ : 0; }
  std::string piece(size_t n) {
    if (n > static_cast<size_t>(end_ - at_)) n = end_ - at_;
    std::string bytes(reinterpret_cast<const char*>(at_), n);
    at_ += n;
    return bytes;
  }

 private:
  const uint8_t* at_;
  const uint8_t* end_;
};

struct Source {
  std::string folder;  // where it lies, ending in "/"
  std::string name;
  uint64_t size;
  std::string extract;  // its folder in the package, as described
};

constexpr uint64_t KernelCopyMin = 8u << 20;
constexpr int MaxSources = 6;
constexpr int MaxLarge = 2;  // each is copied whole into the package

// A name from the input: no "/" (which separates folders here), no NUL or
// quote (which end it in the description), no wildcard (which would match
// other sources than this one).
std::string nameFrom(InputBytes& in) {
  std::string name;
  for (char c : in.piece(in.byte() % 48)) {
    if (c != '/' && c != '\0' && c != '"' && c != '*' && c != '?') name.push_back(c);
  }
  return name;
}

// 0: the bytes that follow; 1: around the kernel copy's threshold, sparse;
// 2: 4 GiB and more, sparse (refused before anything is read).
uint64_t sizeFrom(InputBytes& in, uint8_t kind, int* large) {
  if (kind == 1 && *large < MaxLarge) {
    ++*large;
    uint64_t step = in.byte() | uint64_t{in.byte()} << 8;
    return KernelCopyMin - 256 + step * 16;
  }
  if (kind == 2) return (uint64_t{1} << 32) + in.byte();
  return in.byte();
}

// Makes the folders of `path` that are missing.
void makeFolders(const std::string& path) {
  for (size_t slash = path.find('/'); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    mkdir(path.substr(0, slash).c_str(), 0700);
  }
}

void makeSource(const Source& source, const std::string& contents) {
  std::string path = source.folder + source.name;
  FILE* file = fopen(path.c_str(), "wb");
  if (!file) return;  // a name this file system refuses: the builder will not find it
  bool made = contents.empty()
                  ? ftruncate(fileno(file), static_cast<off_t>(source.size)) == 0
                  : fwrite(contents.data(), 1, contents.size(), file) == contents.size();
  if (fclose(file) != 0 || !made) abort();
}

std::vector<Source> sourcesFrom(InputBytes& in) {
  static const char* const extracts[] = {"", "data\\", "a\\b\\", nullptr};
  std::vector<Source> sources;
  std::map<std::string, uint64_t> sizeMade;
  int large = 0;
  while (!in.empty() && sources.size() < MaxSources) {
    uint8_t kind = in.byte();
    // Below "src/", no source can be the description or the package.
    Source source = {"src/", "", 0, ""};
    if (kind & 0x04) source.folder += "in" + std::to_string(sources.size()) + "/";
    source.name = nameFrom(in);
    source.size = sizeFrom(in, kind & 0x03, &large);
    // The fourth choice is a folder of the source's own name, outside the BMP too.
    const char* extract = extracts[(kind >> 4) & 0x03];
    source.extract = extract ? extract : source.name + "\\";
    std::string contents = source.size < 256 ? in.piece(source.size) : std::string();
    source.size = source.size < 256 ? contents.size() : source.size;
    // A source whose folder is missing is described all the same.
    std::string path = source.folder + source.name;
    if (!(kind & 0x08) && sizeMade.count(path) == 0) {
      makeFolders(source.folder);
      makeSource(source, contents);
      sizeMade[path] = source.size;
    }
    sources.push_back(source);
  }
  // A path named twice is one file, as it was made.
  for (Source& source : sources) {
    auto made = sizeMade.find(source.folder + source.name);
    if (made != sizeMade.end()) source.size = made->second;
  }
  return sources;
}

// The description's text form, as "save" writes it.
std::string describe(const std::string& package, const std::vector<Source>& sources) {
  std::string text = "<installer>\n<name>\n\"" + package + "\"\n</name>\n<extract>\n\"app\\\"\n" +
                     "</extract>\n</installer>\n";
  for (const Source& source : sources) {
    text += "<file>\n<name>\n\"" + source.folder + source.name + "\"\n</name>\n";
    if (!source.extract.empty()) text += "<extract>\n\"" + source.extract + "\"\n</extract>\n";
    text += "</file>\n";
  }
  return text;
}

// The package's entries are the sources in the order described.
void requireEntriesOf(const std::string& package, const std::vector<Source>& sources) {
  PackageFile file;
  std::string problem;
  if (!file.open(package.c_str(), &problem)) abort();
  PackageReader reader(file);
  if (reader.entryCount() != sources.size()) abort();
  for (uint32_t i = 0; i < sources.size(); ++i) {
    FileEntry entry;
    std::string folder, name;
    if (!reader.entry(i, &entry) || !reader.entryTexts(entry, &folder, &name)) abort();
    const Source& source = sources[i];
    std::string extract = source.extract.empty() ? "app\\" : source.extract;
    if (entry.size != source.size || name != source.name || folder != extract) {
      fprintf(stderr, "sources_fuzz: entry %u is %s%s of %u bytes, not %s%s of %llu\n", i,
              folder.c_str(), name.c_str(), entry.size, extract.c_str(), source.name.c_str(),
              static_cast<unsigned long long>(source.size));
      abort();
    }
  }
}

char base[] = "sources_fuzz_XXXXXX";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  return fuzz_support::startKeepingArtifacts(base, argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InputBytes in(data, size);
  // The package goes up to three folders down, none of which exists yet.
  std::string package;
  for (int depth = in.byte() % 4; depth > 0; --depth)
    package += "out" + std::to_string(depth) + "/";
  package += "setup.exe";
  fuzz_support::enterEmptyRun(base);
  std::vector<Source> sources = sourcesFrom(in);
  FILE* description = fopen("description.txt", "wb");
  std::string text = describe(package, sources);
  if (!description || fwrite(text.data(), 1, text.size(), description) != text.size() ||
      fclose(description) != 0) {
    abort();
  }
  std::string built = fuzz_support::builtPackage("description.txt");
  if (!built.empty()) {
    fuzz_support::requirePackageOk(built);
    requireEntriesOf(built, sources);
  }
  fuzz_support::leaveRun(base);
  return 0;
}
