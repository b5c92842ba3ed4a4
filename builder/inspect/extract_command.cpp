// --extract: a package's files under a folder, without running the package.
#include <stdio.h>

#include <string>
#include <vector>

#include "builder/inspect/extract_paths.h"
#include "builder/inspect/inspect_commands.h"
#include "builder/inspect/package_file.h"
#include "common/entry_rules.h"
#include "common/utf8.h"
#include "platform/code_page.h"
#include "platform/output_file.h"

namespace {

constexpr size_t CopyBlock = 262144;

// A UTF-8 path as the program prints it. The text lives until the next call.
const char* shown(const std::string& utf8) {
  static std::string text;
  text = platform::utf8ToProgramText(utf8);
  return text.c_str();
}

// The UTF-16 form of a UTF-8 path, for the wide file calls; empty when the
// path is not UTF-8 (a folder named by bytes on Linux).
std::u16string wide(const std::string& utf8) {
  std::u16string out;
  return decodeUtf8(utf8, &out) ? out : std::u16string();
}

struct Planned {
  FileEntry entry;
  std::vector<std::string> parts;  // folders, then the file name
};

// Every entry's place under the folder, before anything is written. False,
// with the refusal printed, when one does not decode or would lead outside.
bool plan(const char* path, PackageReader& reader, std::vector<Planned>* out) {
  for (uint32_t i = 0; i < reader.entryCount(); ++i) {
    Planned planned;
    std::string folder, name;
    if (!reader.entry(i, &planned.entry) || !reader.entryTexts(planned.entry, &folder, &name)) {
      fprintf(stderr, "%s: entry %u cannot be written here; nothing written\n", path, i + 1);
      return false;
    }
    if (!extractionParts(folder, name, &planned.parts)) {
      std::string where = platform::utf8ToProgramText(folder);
      fprintf(stderr, "%s: the folder \"%s\" of %s leads outside the target; nothing written\n",
              path, where.c_str(), shown(name));
      return false;
    }
    out->push_back(planned);
  }
  return true;
}

bool makeLevel(const std::string& folder) {
  std::u16string level = wide(folder);
  if (!level.empty() && platform::makeFolderLevel(level.c_str())) return true;
  fprintf(stderr, "Not create directory %s\n", shown(folder));
  return false;
}

// Creates every missing level of `path` ("a/b/c" makes a, a/b and a/b/c).
bool makeFolderPath(const std::string& path) {
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '/' && path[i] != '\\') continue;
    if (path[i - 1] == ':' || path[i - 1] == '/' || path[i - 1] == '\\') continue;
    if (!makeLevel(path.substr(0, i))) return false;
  }
  return true;
}

// Creates every missing level of the folders of `parts` under `root` and
// returns the file's path.
bool makeLevels(const std::string& root, const std::vector<std::string>& parts,
                std::string* target) {
  std::string at = root;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    at += "/" + parts[i];
    if (!makeLevel(at)) return false;
  }
  *target = at + "/" + parts.back();
  return true;
}

bool copyOut(PackageReader& reader, uint64_t offset, const FileEntry& entry,
             const std::string& target) {
  std::u16string name = wide(target);
  bool existed = false;
  intptr_t out = name.empty() ? platform::NoOutput
                              : platform::createOutput(
                                    name.c_str(), entry.attributes & platform::FileBits, &existed);
  if (out == platform::NoOutput) {
    fprintf(stderr, "File not create  %s\n", shown(target));
    return false;
  }
  std::vector<uint8_t> block(CopyBlock);
  bool copied = true;
  for (uint64_t done = 0; copied && done < entry.size;) {
    size_t n = entry.size - done < CopyBlock ? static_cast<size_t>(entry.size - done) : CopyBlock;
    if (!reader.contents(offset + done, block.data(), n)) {
      fprintf(stderr, "Error reading file at offset %s\n", std::to_string(offset + done).c_str());
      copied = false;
    } else if (!platform::writeOutput(out, block.data(), static_cast<uint32_t>(n))) {
      fprintf(stderr, "Error wtite in file: %s\n", shown(target));
      copied = false;
    }
    done += n;
  }
  if (copied && !platform::stampOutput(out, entry.modified)) {
    fprintf(stderr, "Error with set dtate modify  %s\n", shown(target));
    copied = false;
  }
  if (!platform::closeOutput(out) && copied) {
    fprintf(stderr, "Error wtite in file: %s\n", shown(target));
    copied = false;
  }
  // A file that was there may have had its bits cleared to be written.
  if (copied && existed &&
      !platform::setFileBits(name.c_str(), entry.attributes & platform::FileBits)) {
    fprintf(stderr, "Error with set dtate modify  %s\n", shown(target));
    copied = false;
  }
  return copied;
}

bool writeOne(PackageReader& reader, const std::string& root, const Planned& planned,
              uint64_t offset) {
  std::string target;
  if (!makeLevels(root, planned.parts, &target)) return false;
  if (!copyOut(reader, offset, planned.entry, target)) return false;
  printf("%s\n", shown(target));
  fflush(stdout);
  return true;
}

}  // namespace

int extractPackage(const char* path, const char* folder) {
  PackageFile file;
  if (!file.openShowingWhy(path)) return 1;
  PackageReader reader(file);
  Judgement judgement = reader.judge();
  if (judgement.verdict != Verdict::Ok && judgement.verdict != Verdict::NoCheck) {
    fprintf(stderr, "%s: %s (%s); nothing written\n", path, verdictName(judgement.verdict),
            judgement.reason.c_str());
    return 1;
  }
  std::vector<Planned> planned;
  if (!plan(path, reader, &planned)) return 1;
  std::string root = platform::programTextToUtf8(folder);
  uint32_t bits = platform::fileBits(wide(root).c_str());
  if (bits != platform::NoAttributes && !(bits & platform::FolderBit)) {
    fprintf(stderr, "%s: not a folder; nothing written\n", folder);
    return 1;
  }
  if (!planned.empty() && !makeFolderPath(root)) return 1;
  uint64_t offset = reader.contentsOffset();
  for (const Planned& one : planned) {
    if (!writeOne(reader, root, one, offset)) return 1;
    offset += one.entry.size;
  }
  return 0;
}
