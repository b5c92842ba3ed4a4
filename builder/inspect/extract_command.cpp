// --extract: a package's files under a folder, without running the package.
#include <errno.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "builder/inspect/extract_paths.h"
#include "builder/inspect/inspect_commands.h"
#include "builder/inspect/package_file.h"
#include "common/entry_rules.h"
#include "platform/code_page.h"
#include "platform/utf8_files.h"

namespace {

constexpr size_t CopyBlock = 262144;

// A UTF-8 path as the program prints it. The text lives until the next call.
const char* shown(const std::string& utf8) {
  static std::string text;
  text = platform::utf8ToProgramText(utf8);
  return text.c_str();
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
  int failure = platform::makeFolderUtf8(folder);
  if (failure == 0 || failure == EEXIST) return true;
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

bool copyOut(PackageReader& reader, uint64_t offset, uint32_t size, const std::string& target) {
  FILE* out = platform::createFileUtf8(target);
  if (!out) {
    fprintf(stderr, "File not create  %s\n", shown(target));
    return false;
  }
  std::vector<uint8_t> block(CopyBlock);
  bool copied = true;
  for (uint64_t done = 0; copied && done < size;) {
    size_t n = size - done < CopyBlock ? static_cast<size_t>(size - done) : CopyBlock;
    if (!reader.contents(offset + done, block.data(), n)) {
      fprintf(stderr, "Error reading file at offset %s\n", std::to_string(offset + done).c_str());
      copied = false;
    } else if (fwrite(block.data(), 1, n, out) != n) {
      fprintf(stderr, "Error wtite in file: %s\n", shown(target));
      copied = false;
    }
    done += n;
  }
  if (fclose(out) != 0 && copied) {
    fprintf(stderr, "Error wtite in file: %s\n", shown(target));
    copied = false;
  }
  return copied;
}

bool writeOne(PackageReader& reader, const std::string& root, const Planned& planned,
              uint64_t offset) {
  std::string target;
  if (!makeLevels(root, planned.parts, &target)) return false;
  if (!copyOut(reader, offset, planned.entry.size, target)) return false;
  uint32_t attributes = planned.entry.attributes & KeptAttributes;
  if (platform::stampFileUtf8(target, planned.entry.modified, attributes) !=
      platform::StampResult::Done) {
    fprintf(stderr, "Error with set dtate modify  %s\n", shown(target));
    return false;
  }
  printf("%s\n", shown(target));
  fflush(stdout);
  return true;
}

}  // namespace

int extractPackage(const char* path, const char* folder) {
  PackageFile file;
  std::string problem;
  if (!file.open(path, &problem)) {
    fprintf(stderr, "%s: %s\n", path, problem.c_str());
    return 1;
  }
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
  platform::FileStatus status = {};
  if (platform::queryStatusUtf8(root, &status) == 0 && !status.isFolder) {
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
