#include "stub/target_folders.h"

#include <string.h>

#include "base/utf8_step.h"
#include "common/format/package_check.h"
#include "common/messages.h"
#include "common/reporter.h"
#include "platform/system_places.h"

namespace {

bool ascii(const char* text) {
  for (; *text; ++text) {
    if (static_cast<unsigned char>(*text) >= 0x80) return false;
  }
  return true;
}

bool allAscii(const RecordList<FileEntry>& entries) {
  for (const FileEntry& entry : entries) {
    if (!ascii(entry.folder) || !ascii(entry.name)) return false;
  }
  return true;
}

}  // namespace

bool systemPlace(const Place& place, char16_t* out, size_t room) {
  if (place.source == PlaceSource::Temporary) return platform::temporaryFolder(out, room);
  if (place.source == PlaceSource::Windows) return platform::windowsFolder(out, room);
  return platform::environmentText(place.variable, out, room) ||
         (place.fallback && platform::environmentText(place.fallback, out, room));
}

bool resolvePlace(const char* folder, PlaceLookup lookup, Text* out) {
  size_t length;
  const Place* place = placeOf(folder, &length);
  out->assign(place ? "" : folder);
  if (!place) return true;
  char16_t wide[PathRoom];
  char narrow[PathRoom];
  if (!lookup(*place, wide, PathRoom) || !narrowUtf16(wide, narrow, sizeof narrow)) {
    reporter.setError(msg::NoFolderFor, place->spelling);
    return false;
  }
  size_t end = strlen(narrow);
  while (end > 0 && (narrow[end - 1] == '\\' || narrow[end - 1] == '/')) --end;
  out->append(narrow, end);
  out->append(folder[length] ? folder + length : "\\");
  return true;
}

bool installFolderOf(const FolderPlan& plan, PlaceLookup lookup, Text* out) {
  const char* folder = plan.installFolder ? plan.installFolder : plan.extract;
  if (plan.places && !plan.installFolder) return resolvePlace(folder, lookup, out);
  out->assign(folder);
  return true;
}

bool placeEntries(RecordList<FileEntry>& entries, const FolderPlan& plan, PlaceLookup lookup,
                  uint32_t* codePage, const char* packageName) {
  bool readAsUtf8 = *codePage != 0 || allAscii(entries);
  size_t skip = strlen(plan.extract);
  for (uint32_t i = 0; i < entries.count(); ++i) {
    FileEntry& entry = entries[i];
    bool inside = strncmp(entry.folder, plan.extract, skip) == 0;
    size_t length;
    bool given = (inside && plan.installFolder) || (plan.places && placeOf(entry.folder, &length));
    Text folder;
    if (plan.confined && !inside) {
      reporter.setError(msg::PackageDamaged, packageName);
      return false;
    }
    if (inside && plan.installFolder) {
      folder.assign(plan.installFolder);
      folder.append(entry.folder + skip);
    } else if (!(plan.places ? resolvePlace(entry.folder, lookup, &folder)
                             : (folder.assign(entry.folder), true))) {
      return false;
    }
    if (given && !ascii(folder.c_str())) {
      if (!readAsUtf8) {
        reporter.setError(msg::ErrorInPath, folder.c_str());
        return false;
      }
      *codePage = Utf8CodePage;
    }
    if (folder.size() >= PathRoom) {
      folder.append(entry.name);
      reporter.setError(msg::PathTooLong, folder.c_str());
      return false;
    }
    memset(entry.folder, 0, PathRoom);
    memcpy(entry.folder, folder.c_str(), folder.size());
  }
  return true;
}
