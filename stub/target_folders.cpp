#include "stub/target_folders.h"

#include <string.h>

#include "common/messages.h"
#include "common/reporter.h"
#include "platform/system_places.h"
#include "platform/wide_text.h"

namespace {

// The variable `name` names, up to a "%" or its end.
bool variable(const char* name, char16_t* out, size_t room) {
  char16_t wide[16];
  size_t n = 0;
  for (; name[n] && name[n] != '%' && n + 1 < 16; ++n) wide[n] = static_cast<char16_t>(name[n]);
  wide[n] = u'\0';
  return platform::environmentText(wide, out, room);
}

}  // namespace

bool systemPlace(const Place& place, char16_t* out, size_t room) {
  if (place.source == PlaceSource::Temporary) return platform::temporaryFolder(out, room);
  return variable(place.spelling + 1, out, room) ||
         (place.fallback && variable(place.fallback, out, room));
}

bool resolveFolder(const FolderPlan& plan, const char* a, const char* folder, char* out) {
  char narrow[PathRoom];
  size_t length = 0;
  const Place* place = plan.places && !*a ? placeOf(folder, &length) : nullptr;
  if (place) {
    char16_t wide[PathRoom];
    if (!plan.lookup(*place, wide, PathRoom) ||
        !platform::narrow(wide, plan.codePage, narrow, sizeof narrow)) {
      reporter.setError(msg::NoFolderFor, place->spelling);
      return false;
    }
    a = narrow;
    // Its own separator stands for the place's closing one.
    size_t end = strlen(narrow);
    while (end > 0 && (narrow[end - 1] == '\\' || narrow[end - 1] == '/')) --end;
    narrow[end] = '\0';
    folder += length;
    if (!*folder) folder = "\\";
  }
  size_t n = strlen(a);
  size_t m = strlen(folder);
  if (n + m >= PathRoom) {
    size_t kept = n < PathRoom ? n : PathRoom - 1;
    memcpy(out, a, kept);
    out[kept] = '\0';
    reporter.setError(msg::PathTooLong, out);
    return false;
  }
  memcpy(out, a, n);
  memcpy(out + n, folder, m + 1);
  return true;
}

bool placeEntries(RecordList<FileEntry>& entries, const FolderPlan& plan, const char* packageName) {
  size_t skip = strlen(plan.extract);
  for (uint32_t i = 0; i < entries.count(); ++i) {
    FileEntry& entry = entries[i];
    size_t length;
    // With no folder of its own the installer's holds every file but those of a place.
    bool inside = strncmp(entry.folder, plan.extract, skip) == 0 &&
                  (skip > 0 || !plan.places || !placeOf(entry.folder, &length));
    if (plan.confined && !inside) {
      reporter.setError(msg::PackageDamaged, packageName);
      return false;
    }
    char folder[PathRoom];
    bool moved = inside && plan.installFolder;
    if (!resolveFolder(plan, moved ? plan.installFolder : "", entry.folder + (moved ? skip : 0),
                       folder)) {
      return false;
    }
    memset(entry.folder, 0, PathRoom);
    memcpy(entry.folder, folder, strlen(folder));
  }
  return true;
}
