/*
 * Finds entries that would land in one file on Windows, by remembering the first entry number seen
 * for each target key, and words the warning about them.
 */
#include "builder/inspect/target_twins.h"

#include <unordered_map>

#include "base/utf8.h"
#include "builder/inspect/inspect_texts.h"
#include "builder/inspect/shown_text.h"
#include "builder/package/windows_names.h"

std::vector<TargetTwin> targetTwins(PackageReader& reader) {
  std::vector<TargetTwin> twins;
  std::unordered_map<std::u16string, uint32_t> seen;  // target key: entry number
  FileEntry entry;
  for (uint32_t i = 0; i < reader.entryCount() && reader.entry(i, &entry); ++i) {
    std::string folder, name;
    std::u16string wide;
    if (!reader.entryTexts(entry, &folder, &name) || !decodeUtf8(folder + name, &wide)) continue;
    // emplace keeps what is there: if entries 1, 2 and 3 share a target, the twins are 1 and 2,
    // then 1 and 3.
    auto found = seen.emplace(targetKey(wide), i + 1);
    if (!found.second) twins.push_back({found.first->second, i + 1, folder + name});
  }
  return twins;
}

std::string twinWarning(const TargetTwin& twin) {
  return inspect_text::sameFileWarning(twin.earlier, twin.later, shownText(twin.target));
}
