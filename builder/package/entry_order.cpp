#include "builder/package/entry_order.h"

#include <algorithm>
#include <string>

#include "builder/package/package_builder.h"
#include "common/ascii_case.h"

namespace {

std::string folded(std::string text) {
  for (char& c : text) c = asciiLower(c);
  return text;
}

struct Keyed {
  std::string extension, name, folder;
  FileEntry entry;
};

}  // namespace

void orderLikeFilesTogether(std::vector<FileEntry>& entries) {
  std::vector<Keyed> keyed;
  keyed.reserve(entries.size());
  for (const FileEntry& e : entries) {
    std::string name = folded(packagedName(e.name));
    // A leading dot starts no extension: ".profile" has none.
    size_t dot = name.rfind('.');
    std::string extension = dot != std::string::npos && dot > 0 ? name.substr(dot + 1) : "";
    keyed.push_back({extension, name, folded(e.folder), e});
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (a.extension != b.extension) return a.extension < b.extension;
    if (a.name != b.name) return a.name < b.name;
    return a.folder < b.folder;
  });
  for (size_t i = 0; i < keyed.size(); ++i) entries[i] = keyed[i].entry;
}
