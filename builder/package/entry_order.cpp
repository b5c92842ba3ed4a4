/*
 * Sorts entries by keys worked out once for each: whether the source's head is an executable's,
 * then the extension, name and folder in lower case. Every source is opened for this before the
 * sort begins, and the list is rewritten only after all could be read. The border between two
 * neighbours is told from the same folded names and extensions, so it agrees with the order.
 */
#include "builder/package/entry_order.h"

#include <algorithm>
#include <string>

#include "builder/package/code_filter.h"
#include "builder/package/package_builder.h"
#include "common/ascii_case.h"

namespace {

std::string folded(std::string text) {
  for (char& c : text) c = asciiLower(c);
  return text;
}

// A leading dot starts no extension: ".profile" has none. An executable's
// counts for nothing, the kind being the executables.
std::string extension(const std::string& name, bool code) {
  size_t dot = name.rfind('.');
  return !code && dot != std::string::npos && dot > 0 ? name.substr(dot + 1) : "";
}

// Versions and variants of one library share it: msvcr71.dll, msvcr120_app.dll.
std::string family(const std::string& name) {
  size_t dot = name.rfind('.');
  std::string stem = name.substr(0, dot != std::string::npos && dot > 0 ? dot : name.size());
  std::string out;
  // Without a '_' the whole stem is read. "msvcr120_app.dll" is cut to "msvcr120" and gives
  // "msvcr"; "d3dx9_43.dll" gives "ddx", as digits inside the name go too.
  for (char c : stem.substr(0, stem.find('_'))) {
    if (c < '0' || c > '9') out += c;
  }
  return out;
}

struct Keyed {
  bool executable;
  std::string extension, name, folder;
  FileEntry entry;
};

// Whether the source's head holds an executable's headers.
bool executable(FileOperations& source, const FileEntry& e, std::vector<uint8_t>& head) {
  openSource(source, e.name);
  if (!source.file) return false;
  size_t got = fread(head.data(), 1, e.size < CodeHeadSize ? e.size : CodeHeadSize, source.file);
  fclose(source.file);
  // Cleared because the next source's failed open is told by a null file.
  source.file = nullptr;
  return codeFilter(head.data(), got) != NoFilter;
}

}  // namespace

bool orderLikeFilesTogether(Reporter& report, std::vector<FileEntry>& entries) {
  FileOperations source(report);
  std::vector<uint8_t> head(CodeHeadSize);
  std::vector<Keyed> keyed;
  keyed.reserve(entries.size());
  for (const FileEntry& e : entries) {
    bool code = executable(source, e, head);
    // A failed open and a plain file both come back as false; the recorded error tells them apart.
    if (report.error) return false;
    std::string name = folded(packagedName(e.name));
    keyed.push_back({code, extension(name, code), name, folded(e.folder), e});
  }
  // Stable, so entries equal in all five keys keep the order they came in.
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (a.executable != b.executable) return a.executable;
    if (a.extension != b.extension) return a.extension < b.extension;
    if (a.name != b.name) return a.name < b.name;
    if (a.entry.size != b.entry.size) return a.entry.size < b.entry.size;
    return a.folder < b.folder;
  });
  for (size_t i = 0; i < keyed.size(); ++i) entries[i] = keyed[i].entry;
  return true;
}

LikeBorder likeBorder(const FileEntry& before, bool beforeCode, const FileEntry& after,
                      bool afterCode) {
  std::string a = folded(packagedName(before.name)), b = folded(packagedName(after.name));
  if (beforeCode != afterCode || extension(a, beforeCode) != extension(b, afterCode)) {
    return LikeBorder::Kind;
  }
  // Asked before the family: two files of 10 bytes count as likely copies even when their names
  // have nothing in common.
  if (before.size == after.size) return LikeBorder::None;
  return family(a) != family(b) ? LikeBorder::Family : LikeBorder::Alike;
}
